#pragma once

#include <string>
#include <vector>

class QWidget;

namespace platform::ui::testing {

// The texts of `window`'s visible labels, chips, buttons, pickers and item rows that do not fit
// where the layout put them: a wrapping label shorter than its text needs at its width, a one-line
// label or a chip smaller than its text, a button narrower than its text and frame need, a picker
// (combo box) narrower than its longest choice needs, a row of an item view (a sidebar) wider than
// the view shows. A label that cuts its text on purpose (ElidedLabel) is left out.
std::vector<std::string> cutTexts(QWidget& window);

// What of `window`'s content reaches past it across, each named by its type and text: a scroll
// area that shows a horizontal scroll bar, and a visible widget whose right edge lies beyond the
// window or beyond the viewport of the scroll area it sits in (only the outermost of a cut widget
// and its children is named).
std::vector<std::string> contentBeyondWidth(QWidget& window);

}  // namespace platform::ui::testing

#pragma once

#include <string>
#include <vector>

class QWidget;

namespace platform::ui::testing {

// The texts of `window`'s visible labels, chips, buttons and item rows that do not fit where the
// layout put them: a wrapping label shorter than its text needs at its width, a one-line label or
// a chip smaller than its text, a button narrower than its text and frame need, a row of an item
// view (a sidebar) wider than the view shows. A label that cuts its text on purpose (ElidedLabel)
// is left out.
std::vector<std::string> cutTexts(QWidget& window);

}  // namespace platform::ui::testing

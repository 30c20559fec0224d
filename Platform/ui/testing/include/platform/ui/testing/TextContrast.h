#pragma once

#include <platform/ui/Contrast.h>

#include <string>
#include <vector>

class QAbstractButton;
class QColor;
class QImage;
class QRect;
class QWidget;

namespace platform::ui::testing {

using platform::ui::contrastRatio;

// The contrast of what is drawn in `area` of `image` against the background behind it: the
// area's most common colour is the background, the pixel that stands out most from it the
// drawing's colour. For text, whose glyph stems cover whole pixels, that is the text's colour.
double drawnContrast(const QImage& image, const QRect& area);

struct MeasuredText {
    std::string text;
    double contrast = 0;
};

// Every visible label and button of `window` that shows text, each measured on one grab of the
// window (as its screenshot shows it): a label over its contents, a button inside its frame. A
// switch shows none.
std::vector<MeasuredText> measureTexts(QWidget& window);

// Every visible check box, radio button and switch of `window`, each named by its text or its
// accessible name: how far the boundary of its box (a switch: its track) stands out from the
// colour around it, on one grab of the window. A control's boundary needs 3.
std::vector<MeasuredText> measureControlBoundaries(QWidget& window);

struct MeasuredScrollBar {
    // Of the handle against the track: 3 or more for it to be seen.
    double handle = 0;
    // Of the track against the window: close to 1 where the bar keeps to the appearance.
    double track = 0;
};

// Every visible scroll bar of `window`, measured on one grab of the window: each colour the most
// common one of its part.
std::vector<MeasuredScrollBar> measureScrollBars(QWidget& window);

struct MeasuredSegments {
    // Of the chosen segment's fill against the others': 3 or more for the choice to be seen.
    double chosen = 0;
    // The narrowest gap, in pixels, between a segment's title and the segment's edge.
    int spacing = 0;
};

// The segments of a picker in `window`, `chosen` among them, measured on one grab of the window:
// each fill the most common colour inside the segment, its title the pixels that stand out 2:1
// from that fill.
MeasuredSegments measureSegments(QWidget& window, const std::vector<QAbstractButton*>& segments, const QAbstractButton& chosen);

}  // namespace platform::ui::testing

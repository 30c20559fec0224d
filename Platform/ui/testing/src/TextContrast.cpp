/*
 * Measures from a window's own pixels how well its texts and controls stand out. Each measuring
 * function grabs the window once, maps the widgets' rectangles into that image and compares the
 * colours found there. The most common colour of an area is taken as its background or fill, and
 * the pixel that contrasts most with it as the text or outline. A ratio of 1 means no contrast.
 * Widgets hidden within the window are skipped, except in measureSegments, whose caller chooses
 * the buttons.
 */
#include <platform/ui/testing/TextContrast.h>

#include <platform/ui/Switch.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::ui::testing {

namespace {

// A button's frame and focus ring are no part of its label.
constexpr int buttonFrameInset = 4;

// The rectangle of `local` of `widget` in the grab of `window`.
QRect inGrab(const QWidget& window, const QImage& image, const QWidget& widget, QRect local) {
    // Widgets use logical coordinates, the grab device pixels. At a scale of 1.5, x 10 and width
    // 20 become 15 and 30. `window` must be `widget` itself or an ancestor of it, as mapTo
    // requires.
    const double scale = image.devicePixelRatio();
    const QRect rect(widget.mapTo(&window, local.topLeft()), local.size());
    return {int(std::lround(rect.x() * scale)), int(std::lround(rect.y() * scale)), int(std::lround(rect.width() * scale)),
            int(std::lround(rect.height() * scale))};
}

// `counts` must not be empty, since the end iterator would be dereferenced. In a tie the lowest
// pixel value wins, because the map is ordered and max_element keeps the first.
QColor mostCommon(const std::map<QRgb, int>& counts) {
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first);
}

// The most common colour of `area` leaving `without` out.
QColor mostCommonIn(const QImage& image, const QRect& area, const QRect& without = {}) {
    // Alpha is forced to opaque, so pixels that differ only in alpha count as one colour.
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (!without.contains(x, y)) ++counts[image.pixel(x, y) | 0xff000000u];
    // An invalid colour tells that no pixel was left to count, as when `without` covers the whole
    // area.
    return counts.empty() ? QColor() : mostCommon(counts);
}

// The pixel of `area` that stands out most from the most common colour of the ring of `ring`
// pixels around it.
double boundaryContrast(const QImage& image, const QRect& area, int ring) {
    std::map<QRgb, int> around;
    const QRect outer = area.adjusted(-ring, -ring, ring, ring).intersected(image.rect());
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (!area.contains(x, y)) ++around[image.pixel(x, y) | 0xff000000u];
    // No ring is left when the area fills the whole image.
    if (around.empty()) return 1;
    const QColor background = mostCommon(around);
    double best = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) best = std::max(best, contrastRatio(QColor(image.pixel(x, y)), background));
    return best;
}

}  // namespace

// Contrast is worked out once per distinct colour, not per pixel. With 90 white and 10 black
// pixels white is the background and black gives the result. Antialiased edges lie between the
// two, so the solid core of a stroke decides. An area of one colour, or one outside the image,
// gives 1.
double drawnContrast(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty()) return 1;
    const QColor background = mostCommon(counts);
    double best = 1;
    for (const auto& [pixel, count] : counts) best = std::max(best, contrastRatio(QColor(pixel), background));
    return best;
}

// The results come in the order labels, buttons, chips, all read from the same grab.
std::vector<MeasuredText> measureTexts(QWidget& window) {
    const QImage image = window.grab().toImage();
    const auto inImage = [&](const QWidget& widget, QRect local) { return inGrab(window, image, widget, local); };
    std::vector<MeasuredText> measured;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        measured.push_back({label->text().toStdString(), drawnContrast(image, inImage(*label, label->contentsRect()))});
    }
    // The kit's own buttons and chips paint their titles; they are named by their class.
    const auto title = [](const QWidget& widget, const QString& text) {
        return (text.isEmpty() ? QString(widget.metaObject()->className()) : text).toStdString();
    };
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // A switch shows no text; its track is a boundary.
        if (!button->isVisibleTo(&window) || dynamic_cast<Switch*>(button)) continue;
        // A button of 80 by 30 is measured on its inner 72 by 22.
        const QRect label = button->rect().adjusted(buttonFrameInset, buttonFrameInset, -buttonFrameInset, -buttonFrameInset);
        measured.push_back({title(*button, button->text()), drawnContrast(image, inImage(*button, label))});
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The class is compared by its exact name, so a subclass with a meta-object of its own is
        // not matched.
        if (!widget->isVisibleTo(&window) || QString(widget->metaObject()->className()) != "platform::ui::Chip") continue;
        measured.push_back({title(*widget, {}), drawnContrast(image, inImage(*widget, widget->rect()))});
    }
    return measured;
}

// Judges the indicator of check boxes and radio buttons and the whole of a switch against the two
// image pixels around it. Other buttons are passed over.
std::vector<MeasuredText> measureControlBoundaries(QWidget& window) {
    const QImage image = window.grab().toImage();
    std::vector<MeasuredText> measured;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        auto* box = dynamic_cast<QCheckBox*>(button);
        auto* radio = dynamic_cast<QRadioButton*>(button);
        const bool isSwitch = dynamic_cast<Switch*>(button) != nullptr;
        if (!(box || radio || isSwitch) || !button->isVisibleTo(&window)) continue;
        // The style places the indicator by the button's rectangle and state, which initFrom
        // copies into the option.
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = isSwitch ? button->rect()
                                         : button->style()->subElementRect(box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
                                                                           &option, button);
        const QString name = button->text().isEmpty() ? button->accessibleName() : button->text();
        measured.push_back({name.toStdString(), boundaryContrast(image, inGrab(window, image, *button, indicator), 2)});
    }
    return measured;
}

std::vector<MeasuredScrollBar> measureScrollBars(QWidget& window) {
    const QImage image = window.grab().toImage();
    const QColor windowColor = window.palette().color(QPalette::Window);
    std::vector<MeasuredScrollBar> measured;
    for (QScrollBar* bar : window.findChildren<QScrollBar*>()) {
        if (!bar->isVisibleTo(&window)) continue;
        // QScrollBar's own initStyleOption is protected, so the option is filled by hand. The
        // style works out the handle's place and length from the range, position and page step;
        // with one of them missing, the wrong pixels would be measured.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
        const auto part = [&](QStyle::SubControl control) {
            return inGrab(window, image, *bar, bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar));
        };
        const QRect handle = part(QStyle::SC_ScrollBarSlider);
        // Their edges are the style's shading; the colours are measured inside them.
        const QColor handleColor = mostCommonIn(image, handle.adjusted(2, 2, -2, -2));
        // The handle lies inside the groove, so it is left out, grown by one pixel to take its
        // shaded edge with it. Otherwise a long handle's colour would be the most common one and
        // pass for the track.
        const QColor trackColor = mostCommonIn(image, part(QStyle::SC_ScrollBarGroove).adjusted(1, 1, -1, -1), handle.adjusted(-1, -1, 1, 1));
        // The window's colour comes from its palette, not from the grab.
        measured.push_back({contrastRatio(handleColor, trackColor), contrastRatio(trackColor, windowColor)});
    }
    return measured;
}

// Finds how clearly the chosen segment's fill differs from the others', and the smallest gap
// between a title and the left or right edge of its segment.
MeasuredSegments measureSegments(QWidget& window, const std::vector<QAbstractButton*>& segments, const QAbstractButton& chosen) {
    const QImage image = window.grab().toImage();
    const auto area = [&](const QAbstractButton& segment) { return inGrab(window, image, segment, segment.rect()); };
    const QColor chosenFill = mostCommonIn(image, area(chosen));
    // Both start high, as the loop only lowers them: 21 is the ratio of black to white, the
    // greatest there is. It stays when there is no other segment.
    MeasuredSegments measured{21, area(chosen).width()};
    for (QAbstractButton* segment : segments) {
        const QRect rect = area(*segment);
        const QColor fill = mostCommonIn(image, rect);
        if (segment != &chosen) measured.chosen = std::min(measured.chosen, contrastRatio(chosenFill, fill));
        // The edge itself is no part of the title.
        const QRect inside = rect.adjusted(2, 2, -2, -2);
        // The bounds start crossed, so that the first title pixel sets both and `left > right`
        // afterwards means that none was found.
        int left = inside.right() + 1, right = inside.left() - 1;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (contrastRatio(QColor(image.pixel(x, y)), fill) >= 2) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        if (left > right) continue;
        const double scale = image.devicePixelRatio();
        // With a segment from 100 to 179 and a title from 112 to 160 the gaps are 12 and 19, so 12
        // counts; at a scale of 2 that is 6 logical pixels. Fractions are cut off.
        measured.spacing = std::min(measured.spacing, int(std::min(left - rect.left(), rect.right() - right) / scale));
    }
    return measured;
}

}  // namespace platform::ui::testing

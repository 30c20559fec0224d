#include <platform/ui/testing/TextContrast.h>

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::ui::testing {

namespace {

double channelLuminance(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& color) {
    return 0.2126 * channelLuminance(color.red()) + 0.7152 * channelLuminance(color.green()) + 0.0722 * channelLuminance(color.blue());
}

// A button's frame and focus ring are no part of its label.
constexpr int buttonFrameInset = 4;

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a), second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

double drawnContrast(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty()) return 1;
    const QColor background(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first);
    double best = 1;
    for (const auto& [pixel, count] : counts) best = std::max(best, contrastRatio(QColor(pixel), background));
    return best;
}

std::vector<MeasuredText> measureTexts(QWidget& window) {
    const QImage image = window.grab().toImage();
    const double scale = image.devicePixelRatio();
    const auto inImage = [&](const QWidget& widget, QRect local) {
        const QRect rect(widget.mapTo(&window, local.topLeft()), local.size());
        return QRect(std::lround(rect.x() * scale), std::lround(rect.y() * scale), std::lround(rect.width() * scale),
                     std::lround(rect.height() * scale));
    };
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
        if (!button->isVisibleTo(&window)) continue;
        const QRect label = button->rect().adjusted(buttonFrameInset, buttonFrameInset, -buttonFrameInset, -buttonFrameInset);
        measured.push_back({title(*button, button->text()), drawnContrast(image, inImage(*button, label))});
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || QString(widget->metaObject()->className()) != "platform::ui::Chip") continue;
        measured.push_back({title(*widget, {}), drawnContrast(image, inImage(*widget, widget->rect()))});
    }
    return measured;
}

}  // namespace platform::ui::testing

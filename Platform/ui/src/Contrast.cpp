#include <platform/ui/Contrast.h>

#include <QColor>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

double channelLuminance(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& color) {
    return 0.2126 * channelLuminance(color.red()) + 0.7152 * channelLuminance(color.green()) + 0.0722 * channelLuminance(color.blue());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = relativeLuminance(a), second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace platform::ui

#include <tappelin/LongPressAlternatesPopup.h>

#include <QFont>

namespace tappelin {

namespace {

QColor faded(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

}  // namespace

std::vector<LongPressAlternatesPopup::Cell> LongPressAlternatesPopup::cells() const {
    using platform::ui::Paint::black;
    using platform::ui::Paint::white;
    std::vector<Cell> cells;
    for (std::size_t index = 0; index < alternates.size(); ++index) {
        if (index == 0) {
            cells.push_back({alternates[index], QFont::Bold, haloColor, faded(haloColor, 0.15)});
        } else {
            cells.push_back({alternates[index], QFont::Medium, isDarkMode ? white(0.85) : black(0.85), isDarkMode ? white(0.08) : black(0.06)});
        }
    }
    return cells;
}

QColor LongPressAlternatesPopup::panelFill() const {
    return isDarkMode ? QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1) : platform::ui::Paint::white();
}

platform::ui::Shadow LongPressAlternatesPopup::panelShadow() const {
    return {platform::ui::Paint::black(0.35), 6 * scale, {0, 2 * scale}};
}

QColor LongPressAlternatesPopup::outlineColor() const { return faded(haloColor, 0.35); }

}  // namespace tappelin

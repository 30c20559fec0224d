#include <tappelin/KeyCapView.h>

#include <tappelin/KeyboardCharacterResolver.h>

namespace tappelin {

namespace {

using platform::ui::Paint::black;
using platform::ui::Paint::white;

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor grey(double level, double opacity) { return QColor::fromRgbF(float(level), float(level), float(level), float(opacity)); }

}  // namespace

const std::map<std::uint16_t, SymbolPair>& KeyCapView::symbolPairTable() {
    static const std::map<std::uint16_t, SymbolPair> pairs{
        {50, {"~", "`"}}, {18, {"!", "1"}}, {19, {"@", "2"}}, {20, {"#", "3"}}, {21, {"$", "4"}}, {23, {"%", "5"}},
        {22, {"^", "6"}}, {26, {"&", "7"}}, {28, {"*", "8"}}, {25, {"(", "9"}}, {29, {")", "0"}}, {27, {"_", "-"}},
        {24, {"+", "="}}, {33, {"{", "["}}, {30, {"}", "]"}}, {42, {"|", "\\"}}, {41, {":", ";"}}, {39, {"\"", "'"}},
        {43, {"<", ","}}, {47, {">", "."}}, {44, {"?", "/"}},
    };
    return pairs;
}

KeyCapView::Fill KeyCapView::fill() const {
    if (isModifierActive) return {withOpacity(haloColor, 0.22), withOpacity(haloColor, 0.08)};
    QColor color;
    if (isBackgroundLit)
        color = isDarkMode ? grey(0.28, 0.65) : white(0.85);
    else if (isBackgroundFading)
        color = isDarkMode ? grey(0.28, 0.40) : white(0.55);
    else
        color = isDarkMode ? black(0.65) : white(0.65);
    return {color, color};
}

KeyCapView::Border KeyCapView::border() const {
    if (isHighlighted) return {haloColor, 1.5 * scale};
    if (isModifierActive) return {withOpacity(haloColor, 0.4), 1 * scale};
    return {isDarkMode ? white(0.08) : black(0.15), 1 * scale};
}

std::optional<platform::ui::Shadow> KeyCapView::shadow() const {
    if (!isHighlighted) return std::nullopt;
    return platform::ui::Shadow{withOpacity(haloColor, 0.4), 5 * scale, {}};
}

QColor KeyCapView::legendColor() const {
    if (isHighlighted) return isDarkMode ? white() : black();
    if (isModifierActive) return haloColor;
    return isDarkMode ? white(0.85) : black(0.85);
}

KeyCapView::Corners KeyCapView::corners() const {
    const double r = 5 * scale, outer = 14 * scale;
    Corners corners{r, r, r, r};
    switch (key.keyCode) {
    case 53: corners.topLeading = outer; break;
    case 107: corners.topTrailing = outer; break;
    case 124: corners.bottomTrailing = outer; break;
    case 63: corners.bottomLeading = outer; break;
    default: break;
    }
    return corners;
}

std::pair<double, double> KeyCapView::growth() const {
    if (!isHighlighted || isMini) return {1, 1};
    const double grow = 3.36 * scale;
    const auto factor = [grow](double length) { return length > 0 ? (length + grow) / length : 1.08; };
    return {factor(calculatedWidth), factor(calculatedHeight)};
}

KeyCapView::Content KeyCapView::content() const {
    if (key.keyCode == 49) return isMini ? Content::none : Content::battery;
    return Content::legend;
}

std::string KeyCapView::burstLabel() const {
    return KeyboardCharacterResolver::displayCharacter(key.keyCode, {isShiftActive, isOptionActive, false, false}).value_or(key.label);
}

platform::ui::Animation KeyCapView::highlightAnimation() const {
    return isMini ? platform::ui::Animation::none() : platform::ui::Animation::spring(0.45, 0.65, 0);
}

platform::ui::Animation KeyCapView::fadingAnimation() const {
    return isMini ? platform::ui::Animation::none() : platform::ui::Animation::easeIn(0.3);
}

void KeyCapView::tap() const {
    if (!isMini && onTap) onTap();
}

void KeyCapView::hover(bool inside) const {
    if (onHover) onHover(inside);
}

}  // namespace tappelin

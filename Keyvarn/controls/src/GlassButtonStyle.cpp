/*
 * Works out a button's colours from its scheme, hover and pressed state. setHovered flips a flag
 * at once and starts an animation; hoverFill follows the animated value, while the background
 * fill, border and shadows go by the flag and switch without a fade.
 */
#include <keyvarn/controls/GlassButtonStyle.h>

namespace keyvarn {

namespace {

namespace Paint = platform::ui::Paint;

}  // namespace

GlassButtonStyle::GlassButtonStyle(platform::ui::ColorScheme scheme, std::function<void()> changed)
    : scheme_(scheme), hover_(0, [changed = std::move(changed)](double) {
          if (changed) changed();
      }) {}

void GlassButtonStyle::setHovered(bool hovered) {
    // A repeat of the same state must not restart a running fade.
    if (hovered == isHovered_) return;
    isHovered_ = hovered;
    hover_.animate(hovered ? 1 : 0, platform::ui::Animation::easeOut(0.15));
}

// Pressed wins over hovered: in the dark scheme a button that is both gets 0.12, not 0.09.
QColor GlassButtonStyle::fill(platform::ui::ColorScheme scheme, bool isHovered, bool isPressed) {
    if (scheme == platform::ui::ColorScheme::dark) return Paint::white(isPressed ? 0.12 : isHovered ? 0.09 : 0.05);
    return Paint::black(isPressed ? 0.08 : isHovered ? 0.06 : 0.04);
}

QColor GlassButtonStyle::backgroundFill(bool isPressed) const { return fill(scheme_, isHovered_, isPressed); }

QColor GlassButtonStyle::hoverFill() const {
    const QColor from = fill(scheme_, false, false);
    const QColor to = fill(scheme_, true, false);
    // Halfway through the dark fade t is 0.5, so the alpha is 0.05 + (0.09 - 0.05) * 0.5 = 0.07.
    const double t = hover_.value();
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t),
                            static_cast<float>(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

std::optional<GlassButtonStyle::BorderOverlay> GlassButtonStyle::borderOverlay() const {
    if (scheme_ != platform::ui::ColorScheme::dark) return std::nullopt;
    return BorderOverlay{Paint::white(isHovered_ ? 0.25 : 0.18), Paint::white(isHovered_ ? 0.12 : 0.06)};
}

std::vector<platform::ui::Shadow> GlassButtonStyle::shadows() const {
    // The second dark shadow has zero alpha, and the button's paint loop skips such entries.
    if (scheme_ == platform::ui::ColorScheme::dark) return {{Paint::black(0.12), 2, {0, 1}}, {Paint::black(0), 0, {0, 0}}};
    return {{Paint::black(isHovered_ ? 0.14 : 0.10), 1.5, {0, 1}}, {Paint::black(isHovered_ ? 0.08 : 0.05), 5, {0, 2}}};
}

}  // namespace keyvarn

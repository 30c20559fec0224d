/*
 * Holds the state and colours of a round icon button without drawing anything itself. Hover
 * changes drive a spring on the scale, whose callback lets the owner repaint, while the colour
 * methods derive their result from the scheme, the primary flag and the highlight passed in.
 */
#include <keyvarn/controls/CircularIconButton.h>

#include <keyvarn/controls/KeyvarnEnvironment.h>

#include <platform/ui/Paint.h>

namespace keyvarn {

namespace {

namespace Paint = platform::ui::Paint;

// The secondary label colour of the light appearance.
QColor secondaryLabelOnLight() { return Paint::black(0.5); }

}  // namespace

CircularIconButton::CircularIconButton(std::string iconName, bool isPrimary, std::function<void()> action, std::function<void()> changed)
    : iconName_(std::move(iconName)), isPrimary_(isPrimary), action_(std::move(action)), scale_(1, [changed = std::move(changed)](double) {
          if (changed) changed();
      }) {}

void CircularIconButton::click() const {
    // An empty action makes the click do nothing.
    if (action_) action_();
}

void CircularIconButton::setHovered(bool hovered) {
    // A repeated hover value must not restart the spring.
    if (hovered == isHovered_) return;
    isHovered_ = hovered;
    scale_.animate(hovered ? 1.08 : 1.0, platform::ui::Animation::spring(0.2, 0.6, 0));
}

QColor CircularIconButton::symbolColor(platform::ui::ColorScheme scheme) const {
    const bool dark = scheme == platform::ui::ColorScheme::dark;
    // The primary symbol lies on the highlight fill, so its black and white are swapped compared
    // with the plain button's.
    if (isPrimary_) return dark ? Paint::black() : Paint::white();
    return dark ? Paint::white() : secondaryLabelOnLight();
}

QColor CircularIconButton::fill(platform::ui::ColorScheme scheme, KeyvarnStyle::Color highlight) const {
    if (isPrimary_) return qColor(highlight);
    return scheme == platform::ui::ColorScheme::dark ? Paint::white(0.12) : Paint::black(0.06);
}

QColor CircularIconButton::border(platform::ui::ColorScheme scheme) const {
    if (scheme == platform::ui::ColorScheme::dark) return Paint::white(isPrimary_ ? 0.2 : 0.1);
    return Paint::black(isPrimary_ ? 0.1 : 0.08);
}

}  // namespace keyvarn

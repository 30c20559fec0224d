#pragma once

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <string_view>

namespace platform::ui {
class WindowPort;
}

namespace mireluneoverlays {

// Where an overlay panel goes on a screen by style name, in overlay coordinates: centred with
// side margins, at the bottom ("bottom", "siri"), hanging from the top edge of the whole screen
// ("dynamicIsland") or at the top (any other text). Names compare exactly.
namespace OverlayPanelPositioning {

inline constexpr double horizontalSafeMargin = 24;
// From the top and bottom of the visible frame, for an origin the user chose.
inline constexpr double verticalSafeMargin = 12;

// The offsets are distances from the visible frame's edges; "dynamicIsland" ignores them.
// A panel too wide for the margins sits at the left margin.
platform::Point origin(const platform::ui::Screen& on, platform::Size size, std::string_view position, double topOffset,
                       double bottomOffset);
// `preferredOrigin` pulled inside the visible frame's side margins, and inside its top and bottom
// margins too when `clampVertically`.
platform::Point clampedOrigin(const platform::ui::Screen& on, platform::Size size, platform::Point preferredOrigin,
                              bool clampVertically);
// Sets the window's frame to origin() and `size`; animated, in 0.28 s ease-in-out whatever the
// reduce-motion setting says.
void position(platform::ui::WindowPort& window, const platform::ui::Screen& on, platform::Size size, std::string_view position,
              double topOffset, double bottomOffset, bool animated);

}  // namespace OverlayPanelPositioning

}  // namespace mireluneoverlays

#pragma once

#include <QRect>

#include <cstdint>
#include <optional>

namespace platform::ui::testing {

// The frame around the top-level window `window` on the display of $DISPLAY, as the X server
// places it: the root's child that holds the window (the window manager's frame, or the window
// itself without one), in root coordinates, borders included; none for an unknown window.
std::optional<QRect> managedFrame(std::uint32_t window);
// The window's own area, inside the frame, in root coordinates; none for an unknown window.
std::optional<QRect> clientArea(std::uint32_t window);

}  // namespace platform::ui::testing

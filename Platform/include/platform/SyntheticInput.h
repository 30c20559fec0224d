#pragma once

#include <platform/Geometry.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

// The mouse events the system synthesises, by their Quartz event numbers.
enum class MouseEventType : std::int32_t {
    leftMouseDown = 1,
    leftMouseUp = 2,
    mouseMoved = 5,
    leftMouseDragged = 6,
};

// Synthetic pointer input and the pointer's location, in global coordinates.
class SyntheticInput {
public:
    virtual ~SyntheticInput() = default;

    // False when the event could not be made or posted.
    virtual bool postMouseEvent(MouseEventType type, Point location) = 0;
    // A scroll in pixels: wheel 1 vertical (positive up), wheel 2 horizontal (positive left).
    virtual bool postScroll(std::int32_t wheel1, std::int32_t wheel2) = 0;
    // Absent when it cannot be read.
    virtual std::optional<Point> pointerLocation() = 0;
};

// XTest over XCB on the display of $DISPLAY.
std::shared_ptr<SyntheticInput> makeX11SyntheticInput();

}  // namespace platform

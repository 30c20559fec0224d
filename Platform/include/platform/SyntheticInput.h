#pragma once

#include <platform/Geometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The mouse events the system synthesises, by their Quartz event numbers.
enum class MouseEventType : std::int32_t {
    leftMouseDown = 1,
    leftMouseUp = 2,
    mouseMoved = 5,
    leftMouseDragged = 6,
};

// Where a synthetic event's modifier state comes from and where it is posted. X has neither,
// so only a recorder tells them apart.
enum class EventSourceState { combinedSession, hidSystem };
enum class EventTapLocation { hid, session, annotatedSession };

// One key press or release in the numbers stored shortcuts use: a macOS key code and macOS flags.
struct KeyEvent {
    static constexpr std::uint64_t shiftFlag = 0x20000;
    static constexpr std::uint64_t controlFlag = 0x40000;
    static constexpr std::uint64_t optionFlag = 0x80000;
    static constexpr std::uint64_t commandFlag = 0x100000;

    std::uint16_t keyCode = 0;
    bool isDown = true;
    std::uint64_t flags = 0;
    // The text the key types: the key that gives it in the current layout is the one posted.
    std::optional<std::string> text;
    EventSourceState sourceState = EventSourceState::hidSystem;
    EventTapLocation location = EventTapLocation::hid;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Synthetic pointer and key input and the pointer's location, in global coordinates.
class SyntheticInput {
public:
    virtual ~SyntheticInput() = default;

    // Whether `event` can be made: a display that takes synthetic input and a key for it.
    virtual bool canMakeKeyEvent(const KeyEvent& event);
    // Posts `event`, its flags' modifier keys held around it; false when it could not be made
    // or posted.
    virtual bool postKeyEvent(const KeyEvent& event);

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

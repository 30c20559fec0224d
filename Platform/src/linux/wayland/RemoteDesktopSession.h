#pragma once

#include <cstdint>
#include <string>

namespace platform::linux_backend {

// The input calls of a compositor's remote-desktop session, which reach native Wayland programs
// as well as X11 ones.
class RemoteDesktopSession {
public:
    virtual ~RemoteDesktopSession() = default;

    // Keys by evdev code; buttons by evdev code (BTN_LEFT 0x110 on); motion in pixels; wheel
    // steps on axis 0 (vertical, positive down) or 1 (horizontal, positive right). False when
    // the event was not posted; lastError() says why.
    virtual bool keycode(std::uint32_t evdevCode, bool pressed) = 0;
    virtual bool button(std::int32_t evdevButton, bool pressed) = 0;
    virtual bool motionRelative(double dx, double dy) = 0;
    // To a point of the primary monitor; false where the session cannot place the pointer
    // absolutely.
    virtual bool motionAbsolute(double x, double y) = 0;
    virtual bool axisDiscrete(std::uint32_t axis, std::int32_t steps) = 0;

    virtual std::string lastError() const = 0;
    // Counts the sessions opened so far: a change tells a caller that the previous one ended.
    virtual std::uint64_t sessionNumber() const = 0;
    virtual bool isOpen() const = 0;
    // The remote has come or gone: a session that opens and closes with use opens or ends now; one
    // kept for the whole run stays as it is.
    virtual void open() {}
    virtual void close() {}
};

}  // namespace platform::linux_backend

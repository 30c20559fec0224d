#pragma once

#include <base/CancellationToken.h>

#include <memory>

namespace platform::linux_backend {

class X11Session;

// Whether the compositor's seat has a keyboard, as XWayland ($DISPLAY) shows it: XWayland keeps
// a keyboard device of its own enabled while the seat has one. A headless seat has one only while
// a remote-desktop session's virtual keyboard exists, and a key sent before the programs have
// seen it arrive is lost. Over a connection of its own; one thread at a time.
class SeatKeyboard {
public:
    // Null without a display or without XInput 2.
    static std::unique_ptr<SeatKeyboard> open();
    ~SeatKeyboard();
    SeatKeyboard(const SeatKeyboard&) = delete;
    SeatKeyboard& operator=(const SeatKeyboard&) = delete;

    bool isPresent() const;
    // Blocks until the keyboard is present (true) or `givenUp` is cancelled (false). XWayland's
    // device events wake it; `givenUp` is looked at every 50 ms.
    bool waitUntilPresent(const base::CancellationToken& givenUp) const;

private:
    explicit SeatKeyboard(std::shared_ptr<X11Session> session);
    std::shared_ptr<X11Session> session_;
};

}  // namespace platform::linux_backend

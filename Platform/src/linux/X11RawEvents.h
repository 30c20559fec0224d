#pragma once

#include "linux/X11Connection.h"

#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::linux_backend {

// XInput 2 raw key and button events of the root window, read on the main thread from a
// connection of its own. Raw events come from the devices themselves, whoever holds a grab;
// selected for the master devices, each press arrives once.
class X11RawEvents {
public:
    struct Event {
        bool isKey = false;
        bool pressed = false;
        std::uint32_t detail = 0;  // the X key code or button number
        bool isAutoRepeat = false;
    };
    using Handler = std::function<void(const Event&)>;

    // Null without a display or without XInput 2.1; `buttons` also selects button presses.
    static std::unique_ptr<X11RawEvents> open(bool buttons, Handler handler);
    X11RawEvents(std::shared_ptr<X11Session> session, Handler handler);

    const X11Session& session() const { return *session_; }

private:
    void drain();

    std::shared_ptr<X11Session> session_;
    Handler handler_;
    QSocketNotifier notifier_;
    std::uint8_t extension_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::linux_backend

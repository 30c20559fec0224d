#pragma once

#include "linux/x11/X11Connection.h"

#include <QSocketNotifier>

#include <xcb/xinput.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::linux_backend {

// XInput 2 raw key and button events of the root window, read on the main thread from a
// connection of its own. Raw events come from the devices themselves, whoever holds a grab;
// selected for the master devices, each press and release arrives once.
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
    // A handler may end the reader from inside the notifier's signal, so the notifier goes later.
    ~X11RawEvents();
    X11RawEvents(const X11RawEvents&) = delete;
    X11RawEvents& operator=(const X11RawEvents&) = delete;

    const X11Session& session() const { return *session_; }

private:
    void drain();

    std::shared_ptr<X11Session> session_;
    Handler handler_;
    QSocketNotifier* notifier_;
    std::uint8_t extension_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Selects the raw key events (and with `buttons` the raw button events) of every master device
// on the session's root; false without XInput 2.1.
bool selectRawInput(const X11Session& session, bool buttons);
// A raw key or button press or release, or nothing for other XInput events.
std::optional<X11RawEvents::Event> decodeRawEvent(const xcb_input_raw_key_press_event_t& raw);

}  // namespace platform::linux_backend

#include "linux/x11/X11ModifierKeyState.h"
#include "linux/input/MacKeyCodes.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::linux_backend {

namespace {

// Over XCB rather than Xlib: a connection that breaks (the X server goes away) then reads as
// "nothing down" instead of Xlib's handler ending the process. XCB is thread safe.
class X11ModifierKeyState final : public ModifierKeyState {
public:
    explicit X11ModifierKeyState(xcb_connection_t* connection) : connection_(connection) {}
    ~X11ModifierKeyState() override { xcb_disconnect(connection_); }

    bool isKeyDown(std::uint16_t keyCode) const override {
        if (keyCode < 54 || keyCode > 63) return false;
        auto evdev = evdevKeyCode(keyCode);
        if (!evdev) return false;
        const std::uint32_t x11KeyCode = *evdev + xkbKeyCodeOffset;
        if (x11KeyCode > 255) return false;  // beyond what the core protocol reports (Fn)
        if (xcb_connection_has_error(connection_)) return false;
        std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> reply(
            xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr), &std::free);
        if (!reply) return false;
        return (reply->keys[x11KeyCode / 8] >> (x11KeyCode % 8)) & 1;
    }

private:
    xcb_connection_t* connection_;
};

}  // namespace

std::shared_ptr<const ModifierKeyState> x11ModifierKeyState() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_shared<X11ModifierKeyState>(connection);
}

}  // namespace platform::linux_backend

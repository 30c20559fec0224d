#include "linux/X11ModifierKeyState.h"
#include "linux/MacKeyCodes.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <mutex>

namespace platform::linux_backend {

namespace {

class X11ModifierKeyState final : public ModifierKeyState {
public:
    explicit X11ModifierKeyState(Display* display) : display_(display) {}
    ~X11ModifierKeyState() override { XCloseDisplay(display_); }

    bool isKeyDown(std::uint16_t keyCode) const override {
        if (keyCode < 54 || keyCode > 63) return false;
        auto evdev = evdevKeyCode(keyCode);
        if (!evdev) return false;
        const std::uint32_t x11KeyCode = *evdev + xkbKeyCodeOffset;
        if (x11KeyCode > 255) return false;  // beyond what the core protocol reports (Fn)
        char keys[32] = {};
        {
            // One connection shared by every caller; Xlib is not thread safe without XInitThreads.
            std::lock_guard lock(mutex_);
            XQueryKeymap(display_, keys);
        }
        return (static_cast<unsigned char>(keys[x11KeyCode / 8]) >> (x11KeyCode % 8)) & 1;
    }

private:
    Display* display_;
    mutable std::mutex mutex_;
};

}  // namespace

std::shared_ptr<const ModifierKeyState> x11ModifierKeyState() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    return std::make_shared<X11ModifierKeyState>(display);
}

}  // namespace platform::linux_backend

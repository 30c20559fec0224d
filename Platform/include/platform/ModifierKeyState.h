#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Whether a modifier key is down as the hardware sees it, by macOS key code (54 to 63).
class ModifierKeyState {
public:
    virtual ~ModifierKeyState() = default;
    virtual bool isKeyDown(std::uint16_t keyCode) const = 0;

    // X11 (the server's key map query) when a display is open, else nothing is down; unless a
    // test installed another.
    static const ModifierKeyState& current();
    static void setCurrent(std::shared_ptr<const ModifierKeyState> state);
};

}  // namespace platform

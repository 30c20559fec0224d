#pragma once

#include <cstdint>
#include <memory>
#include <set>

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

class ScriptedModifierKeyState final : public ModifierKeyState {
public:
    explicit ScriptedModifierKeyState(std::set<std::uint16_t> down) : down_(std::move(down)) {}
    bool isKeyDown(std::uint16_t keyCode) const override { return down_.count(keyCode) != 0; }

private:
    std::set<std::uint16_t> down_;
};

}  // namespace platform

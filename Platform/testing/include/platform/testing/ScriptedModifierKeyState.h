#pragma once

#include <platform/ModifierKeyState.h>

#include <set>

namespace platform::testing {

// The keys the test says are down, by macOS key code.
class ScriptedModifierKeyState final : public ModifierKeyState {
public:
    explicit ScriptedModifierKeyState(std::set<std::uint16_t> down) : down_(std::move(down)) {}
    bool isKeyDown(std::uint16_t keyCode) const override { return down_.count(keyCode) != 0; }

private:
    std::set<std::uint16_t> down_;
};

}  // namespace platform::testing

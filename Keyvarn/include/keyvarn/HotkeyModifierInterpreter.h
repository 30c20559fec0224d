#pragma once

#include <cstdint>

namespace keyvarn {

// Tests on the key events a recorder sees.
struct HotkeyModifierInterpreter {
    HotkeyModifierInterpreter() = delete;

    // True for the Fn key (key code 63), which changes the function flag but has no sides.
    static bool isFunctionKeyEvent(std::uint16_t keyCode);
};

}  // namespace keyvarn

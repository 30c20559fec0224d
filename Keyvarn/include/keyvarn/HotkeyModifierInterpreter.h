#pragma once

#include <cstdint>

namespace keyvarn {

// Tests on the key events a recorder sees.
namespace HotkeyModifierInterpreter {

// True for the Fn key (key code 63), which changes the function flag but has no sides.
bool isFunctionKeyEvent(std::uint16_t keyCode);

}  // namespace HotkeyModifierInterpreter

}  // namespace keyvarn

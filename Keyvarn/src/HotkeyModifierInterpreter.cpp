/*
 * Tests the key code alone, so press and release give the same answer.
 */
#include <keyvarn/HotkeyModifierInterpreter.h>

#include <keyvarn/ModifierFlags.h>

namespace keyvarn {

bool HotkeyModifierInterpreter::isFunctionKeyEvent(std::uint16_t keyCode) { return keyCode == ModifierKeyCodes::function; }

}  // namespace keyvarn

#pragma once

#include <mirelunefeature/TerminalEmulator.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirelunefeature {

// What a platform key code means to the terminal: its named key (unidentified for keys that
// reach the program through their text) and the character it types without shift (0 for none).
TerminalKey terminalKeyForKeyCode(std::uint16_t keyCode);
char32_t unshiftedCodePointForKeyCode(std::uint16_t keyCode);
// keyvarn::ModifierFlags bits as TerminalMods bits.
std::uint8_t terminalModsForFlags(std::uint64_t modifierFlags);

// The bytes the terminal sends for one key press: a platform key code, the text the key produced
// and keyvarn::ModifierFlags bits.
std::string encodeKeyEvent(TerminalEmulator& terminal, std::uint16_t keyCode, const std::optional<std::string>& characters,
                           std::uint64_t modifierFlags, bool isARepeat);

}  // namespace mirelunefeature

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tappelin {

// The text the active keyboard layout (platform::KeyboardLayout::current()) types for a key.
namespace KeyboardCharacterResolver {

struct ModifierState {
    bool shift;
    bool option;
    bool control;
    bool command;
    friend bool operator==(const ModifierState&, const ModifierState&) = default;
};

// The fixed label of return, tab, delete, escape and the arrows under any modifiers; else the
// layout's text, none when it is empty or only control characters other than tab.
std::optional<std::string> displayCharacter(std::uint16_t keyCode, const ModifierState& modifiers);

struct BaseAndShift {
    std::string base;
    std::string shift;
    friend bool operator==(const BaseAndShift&, const BaseAndShift&) = default;
};

// None when the key types nothing alone; the shifted text falls back to the base.
std::optional<BaseAndShift> baseAndShiftCharacters(std::uint16_t keyCode);

}  // namespace KeyboardCharacterResolver

}  // namespace tappelin

#pragma once

#include <platform/KeyCodes.h>

#include <cstdint>

namespace keyvarn {

// Key-event modifier flag bits: the platform's, which shortcuts store as they are, and the set
// of them that counts for a shortcut.
struct ModifierFlags : platform::KeyCodes::Flags {
    // Caps Lock, the numeric-pad bit and the help bit (0x400000) never take part.
    static constexpr std::uint64_t hotkeyRelevant = shift | control | option | command | function;
};

// Event-tap flag masks. They share the key-event bit positions, which is what lets
// ShortcutKey::cgFlags be a plain mask.
struct EventTapFlags {
    static constexpr std::uint64_t maskShift = ModifierFlags::shift;
    static constexpr std::uint64_t maskControl = ModifierFlags::control;
    static constexpr std::uint64_t maskAlternate = ModifierFlags::option;
    static constexpr std::uint64_t maskCommand = ModifierFlags::command;
    static constexpr std::uint64_t maskSecondaryFn = ModifierFlags::function;
};

// Platform key codes of the modifier keys.
struct ModifierKeyCodes {
    static constexpr std::uint16_t rightCommand = 54;
    static constexpr std::uint16_t leftCommand = 55;
    static constexpr std::uint16_t leftShift = 56;
    static constexpr std::uint16_t capsLock = 57;
    static constexpr std::uint16_t leftOption = 58;
    static constexpr std::uint16_t leftControl = 59;
    static constexpr std::uint16_t rightShift = 60;
    static constexpr std::uint16_t rightOption = 61;
    static constexpr std::uint16_t rightControl = 62;
    static constexpr std::uint16_t function = 63;
};

}  // namespace keyvarn

/*
 * Builds and edits sets of modifier sides from three sources: event flag bits, key codes and the
 * live keyboard state. Constant tables tie device bits, modifiers and key codes to the side bits,
 * and the functions walk or look up those mappings. Each function returns a new set or an answer
 * and changes nothing in place; only the snapshot reads state from outside its arguments.
 */
#include <keyvarn/SidedModifierFlags.h>

#include <keyvarn/ModifierFlags.h>

#include <platform/ModifierKeyState.h>

#include <array>
#include <utility>

namespace keyvarn {
namespace {

// The device-dependent low bits of a key event's flags and the side each stands for.
constexpr std::array<std::pair<std::uint64_t, SidedModifierFlags>, 8> deviceBits{{
    {0x1, SidedModifierFlags::leftControl},
    {0x2, SidedModifierFlags::leftShift},
    {0x4, SidedModifierFlags::rightShift},
    {0x8, SidedModifierFlags::leftCommand},
    {0x10, SidedModifierFlags::rightCommand},
    {0x20, SidedModifierFlags::leftOption},
    {0x40, SidedModifierFlags::rightOption},
    {0x2000, SidedModifierFlags::rightControl},
}};

// Each modifier with its pair of sides.
constexpr std::array<std::pair<std::uint64_t, SidedModifierFlags>, 4> pairs{{
    {ModifierFlags::shift, SidedModifierFlags::allShift},
    {ModifierFlags::control, SidedModifierFlags::allControl},
    {ModifierFlags::option, SidedModifierFlags::allOption},
    {ModifierFlags::command, SidedModifierFlags::allCommand},
}};

// The side keys in the order the hardware state is read.
constexpr std::array<std::uint16_t, 8> sideKeyCodes{
    ModifierKeyCodes::leftShift,   ModifierKeyCodes::rightShift, ModifierKeyCodes::leftControl,
    ModifierKeyCodes::rightControl, ModifierKeyCodes::leftOption, ModifierKeyCodes::rightOption,
    ModifierKeyCodes::leftCommand, ModifierKeyCodes::rightCommand,
};

}  // namespace

// Bits not in the table are ignored. For example, 0x2002 gives right Control and left Shift, a raw
// value of 9.
SidedModifierFlags SidedModifierFlags::from(std::uint64_t eventFlags) {
    SidedModifierFlags result;
    for (const auto& [bit, side] : deviceBits)
        if (eventFlags & bit) result = result | side;
    return result;
}

SidedModifierFlags SidedModifierFlags::filtered(std::uint64_t by) const {
    SidedModifierFlags kept;
    for (const auto& [modifier, sides] : pairs)
        if (by & modifier) kept = kept | sides;
    // The mask is built from the four pairs only, so unknown stored bits are dropped here too. Raw
    // 9 filtered by Shift leaves 1.
    return intersection(kept);
}

std::optional<SidedModifierFlags> SidedModifierFlags::sidedFlag(std::uint16_t keyCode) {
    switch (keyCode) {
    case ModifierKeyCodes::rightCommand: return rightCommand;
    case ModifierKeyCodes::leftCommand: return leftCommand;
    case ModifierKeyCodes::leftShift: return leftShift;
    case ModifierKeyCodes::leftOption: return leftOption;
    case ModifierKeyCodes::leftControl: return leftControl;
    case ModifierKeyCodes::rightShift: return rightShift;
    case ModifierKeyCodes::rightOption: return rightOption;
    case ModifierKeyCodes::rightControl: return rightControl;
    default: return std::nullopt;
    }
}

SidedModifierFlags SidedModifierFlags::snapshotFromCurrentKeyState(std::uint64_t filteredBy) {
    const auto& keyState = platform::ModifierKeyState::current();
    SidedModifierFlags down;
    for (auto keyCode : sideKeyCodes)
        if (keyState.isKeyDown(keyCode)) down = down | *sidedFlag(keyCode);
    return down.filtered(filteredBy);
}

SidedModifierFlags SidedModifierFlags::toggled(SidedModifierFlags from, std::uint16_t keyCode) {
    auto side = sidedFlag(keyCode);
    if (!side) return from;
    // A flip depends on the earlier state: right Shift turns 1 into 3, and a second call turns it
    // back to 1. Use updating when the pressed state is known, since repeating it changes nothing.
    return SidedModifierFlags(from.rawValue ^ side->rawValue);
}

SidedModifierFlags SidedModifierFlags::updating(SidedModifierFlags from, std::uint16_t keyCode, bool isPressed) {
    auto side = sidedFlag(keyCode);
    if (!side) return from;
    return isPressed ? from | *side : from - *side;
}

// Flags without a sided modifier are met even by an empty set. Shift and Control against raw 1
// fail, because 1 & 12 is zero.
bool SidedModifierFlags::matches(std::uint64_t requiredModifiers) const {
    for (const auto& [modifier, sides] : pairs)
        if ((requiredModifiers & modifier) && intersection(sides).isEmpty()) return false;
    return true;
}

}  // namespace keyvarn

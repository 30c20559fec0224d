#pragma once

#include <cstdint>
#include <optional>
#include <set>

namespace platform {

// macOS virtual key codes and event flags, which stored shortcuts keep on every platform; the
// Linux backends turn their own key numbers into these.
namespace KeyCodes {

// Modifier flags of a key event, and the device bits that tell the two keys of a pair apart.
struct Flags {
    static constexpr std::uint64_t capsLock = 0x10000;
    static constexpr std::uint64_t shift = 0x20000;
    static constexpr std::uint64_t control = 0x40000;
    static constexpr std::uint64_t option = 0x80000;
    static constexpr std::uint64_t command = 0x100000;
    static constexpr std::uint64_t numericPad = 0x200000;
    static constexpr std::uint64_t function = 0x800000;

    static constexpr std::uint64_t deviceLeftControl = 0x1;
    static constexpr std::uint64_t deviceLeftShift = 0x2;
    static constexpr std::uint64_t deviceRightShift = 0x4;
    static constexpr std::uint64_t deviceLeftCommand = 0x8;
    static constexpr std::uint64_t deviceRightCommand = 0x10;
    static constexpr std::uint64_t deviceLeftOption = 0x20;
    static constexpr std::uint64_t deviceRightOption = 0x40;
    static constexpr std::uint64_t deviceRightControl = 0x2000;
    static constexpr std::uint64_t deviceBits = deviceLeftControl | deviceLeftShift | deviceRightShift | deviceLeftCommand |
                                                deviceRightCommand | deviceLeftOption | deviceRightOption | deviceRightControl;
};

// The macOS code of the key at the place of an evdev key code, and of an X key code (evdev + 8).
std::optional<std::uint16_t> fromEvdev(std::uint32_t evdevCode);
std::optional<std::uint16_t> fromXKeycode(std::uint32_t xKeycode);

// Shift 56/60, control 59/62, option 58/61, command 55/54 and Caps Lock 57.
bool isModifierKey(std::uint16_t keyCode);
// The flags, with their device bits, of the modifier keys that are down.
std::uint64_t modifierFlags(const std::set<std::uint16_t>& keysDown);
// The keys whose events carry Flags::numericPad: the keypad's and the four arrows.
bool isNumericPadKey(std::uint16_t keyCode);

}  // namespace KeyCodes

}  // namespace platform

#include <platform/KeyCodes.h>

#include "linux/input/MacKeyCodes.h"

#include <utility>

namespace platform::KeyCodes {

namespace {

constexpr std::pair<std::uint16_t, std::uint64_t> modifierKeyFlags[] = {
    {56, Flags::shift | Flags::deviceLeftShift},        {60, Flags::shift | Flags::deviceRightShift},
    {59, Flags::control | Flags::deviceLeftControl},    {62, Flags::control | Flags::deviceRightControl},
    {58, Flags::option | Flags::deviceLeftOption},      {61, Flags::option | Flags::deviceRightOption},
    {55, Flags::command | Flags::deviceLeftCommand},    {54, Flags::command | Flags::deviceRightCommand},
    {57, Flags::capsLock},
};

constexpr std::uint16_t numericPadKeys[] = {65, 67, 69, 71, 75, 76, 78, 81, 82, 83, 84, 85, 86,
                                            87, 88, 89, 91, 92, 95, 123, 124, 125, 126};

}  // namespace

std::optional<std::uint16_t> fromEvdev(std::uint32_t evdevCode) {
    for (std::uint32_t mac = 0; mac <= 127; ++mac) {
        if (linux_backend::evdevKeyCode(static_cast<std::uint16_t>(mac)) == evdevCode) return static_cast<std::uint16_t>(mac);
    }
    return std::nullopt;
}

std::optional<std::uint16_t> fromXKeycode(std::uint32_t xKeycode) {
    if (xKeycode < linux_backend::xkbKeyCodeOffset) return std::nullopt;
    return fromEvdev(xKeycode - linux_backend::xkbKeyCodeOffset);
}

bool isModifierKey(std::uint16_t keyCode) {
    for (const auto& [key, flags] : modifierKeyFlags)
        if (key == keyCode) return true;
    return false;
}

std::uint64_t modifierFlags(const std::set<std::uint16_t>& keysDown) {
    std::uint64_t flags = 0;
    for (const auto& [key, keyFlags] : modifierKeyFlags)
        if (keysDown.contains(key)) flags |= keyFlags;
    return flags;
}

bool isNumericPadKey(std::uint16_t keyCode) {
    for (std::uint16_t key : numericPadKeys)
        if (key == keyCode) return true;
    return false;
}

}  // namespace platform::KeyCodes

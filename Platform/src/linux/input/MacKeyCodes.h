#pragma once

#include <cstdint>
#include <optional>

namespace platform::linux_backend {

// The evdev key code (linux/input-event-codes.h) of the key a macOS virtual key code names.
// X and xkbcommon number the same keys evdev + 8.
std::optional<std::uint32_t> evdevKeyCode(std::uint16_t macKeyCode);

constexpr std::uint32_t xkbKeyCodeOffset = 8;

}  // namespace platform::linux_backend

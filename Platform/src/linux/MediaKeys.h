#pragma once

#include <cstdint>
#include <optional>

namespace platform::linux_backend {

// The media keys as the system-defined events number them (key types) and as X keymaps carry
// them (XF86 keysyms).
struct MediaKey {
    std::int32_t keyType;
    std::uint32_t keysym;
};

inline constexpr MediaKey mediaKeys[] = {
    {0, 0x1008FF13},   // XF86AudioRaiseVolume
    {1, 0x1008FF11},   // XF86AudioLowerVolume
    {2, 0x1008FF02},   // XF86MonBrightnessUp
    {3, 0x1008FF03},   // XF86MonBrightnessDown
    {7, 0x1008FF12},   // XF86AudioMute
    {16, 0x1008FF14},  // XF86AudioPlay
    {17, 0x1008FF17},  // XF86AudioNext
    {18, 0x1008FF16},  // XF86AudioPrev
};

inline std::optional<std::uint32_t> mediaKeysym(std::int32_t keyType) {
    for (const auto& key : mediaKeys)
        if (key.keyType == keyType) return key.keysym;
    return std::nullopt;
}

inline constexpr std::int16_t auxiliaryControlButtons = 8;
inline constexpr std::uint8_t keyDownState = 0x0A;
inline constexpr std::uint8_t keyUpState = 0x0B;

}  // namespace platform::linux_backend

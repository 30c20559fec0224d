#pragma once

#include <cstdint>
#include <optional>

namespace platform::linux_backend {

// The media keys as the system-defined events number them (key types), as X keymaps carry them
// (XF86 keysyms) and as a keyboard sends them (evdev codes, which the standard keymaps give
// those keysyms).
struct MediaKey {
    std::int32_t keyType;
    std::uint32_t keysym;
    std::uint32_t evdevCode;
    friend bool operator==(const MediaKey&, const MediaKey&) = default;
};

inline constexpr MediaKey mediaKeys[] = {
    {0, 0x1008FF13, 115},   // XF86AudioRaiseVolume, KEY_VOLUMEUP
    {1, 0x1008FF11, 114},   // XF86AudioLowerVolume, KEY_VOLUMEDOWN
    {2, 0x1008FF02, 225},   // XF86MonBrightnessUp, KEY_BRIGHTNESSUP
    {3, 0x1008FF03, 224},   // XF86MonBrightnessDown, KEY_BRIGHTNESSDOWN
    {7, 0x1008FF12, 113},   // XF86AudioMute, KEY_MUTE
    {16, 0x1008FF14, 164},  // XF86AudioPlay, KEY_PLAYPAUSE
    {17, 0x1008FF17, 163},  // XF86AudioNext, KEY_NEXTSONG
    {18, 0x1008FF16, 165},  // XF86AudioPrev, KEY_PREVIOUSSONG
};

inline std::optional<MediaKey> mediaKey(std::int32_t keyType) {
    for (const auto& key : mediaKeys)
        if (key.keyType == keyType) return key;
    return std::nullopt;
}

inline constexpr std::int16_t auxiliaryControlButtons = 8;
inline constexpr std::uint8_t keyDownState = 0x0A;
inline constexpr std::uint8_t keyUpState = 0x0B;

// A media key's press or release.
struct MediaKeyEvent {
    MediaKey key;
    bool isDown;
    friend bool operator==(const MediaKeyEvent&, const MediaKeyEvent&) = default;
};

// The media key event a system-defined event carries (see SyntheticInput::postSystemDefined);
// none for another event, an unknown key type or a state that is neither down nor up.
inline std::optional<MediaKeyEvent> mediaKeyEvent(std::int16_t subtype, std::int64_t data1) {
    if (subtype != auxiliaryControlButtons) return std::nullopt;
    const auto key = mediaKey(std::int32_t((std::uint32_t(data1) >> 16) & 0xFFFF));
    const std::uint8_t state = (std::uint32_t(data1) >> 8) & 0xFF;
    if (!key || (state != keyDownState && state != keyUpState)) return std::nullopt;
    return MediaKeyEvent{*key, state == keyDownState};
}

}  // namespace platform::linux_backend

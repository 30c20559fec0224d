#pragma once

#include <cstdint>
#include <string>

namespace keyvarn {

// What the shortcut controls share: the accent of their active states and the user-defaults
// key of the flag a recorder keeps true while it records.
struct KeyvarnStyle {
    // An sRGB colour with 8-bit channels.
    struct Color {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 255;

        // The standard cyan of the system palette.
        static constexpr Color cyan() { return {0, 192, 232, 255}; }

        friend constexpr bool operator==(const Color&, const Color&) = default;
    };

    Color highlightColor;
    std::string captureInProgressUserDefaultsKey;

    // Cyan and "Keyvarn.HotkeyCaptureInProgress"; built once, each call gives a copy.
    static KeyvarnStyle defaultStyle();

    friend bool operator==(const KeyvarnStyle&, const KeyvarnStyle&) = default;
};

}  // namespace keyvarn

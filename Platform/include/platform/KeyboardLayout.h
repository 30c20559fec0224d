#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The current keyboard layout: the text a key types. Keys are numbered with the macOS virtual
// key codes the system stores; backends translate them to their own.
class KeyboardLayout {
public:
    // Modifiers held with a key: option is the layout's third level (AltGr), command is Super.
    // Caps lock is never on.
    struct Modifiers {
        bool shift = false;
        bool option = false;
        bool control = false;
        bool command = false;
        friend bool operator==(const Modifiers&, const Modifiers&) = default;
    };

    virtual ~KeyboardLayout() = default;
    // The text the key types with no modifiers (a dead key gives its accent), or none when it
    // types nothing or a control character.
    virtual std::optional<std::string> translate(std::uint16_t keyCode) const = 0;
    // The text the key types with `modifiers` held, control characters included (control with a
    // letter types one); none when it types nothing. A dead key gives its spacing accent and
    // leaves nothing pending, so one call never changes what the next one gives.
    virtual std::optional<std::string> translate(std::uint16_t keyCode, const Modifiers& modifiers) const = 0;

    // The process's layout: xkbcommon over the X server's layout, or XKB_DEFAULT_LAYOUT (else
    // "us") without a display, unless a test installed another. Over a display it follows the
    // server: a new keymap or group switch made before a call is seen by that call.
    static const KeyboardLayout& current();
    static void setCurrent(std::shared_ptr<const KeyboardLayout> layout);  // null: back to the default

    // An xkbcommon layout by name ("us", "de") and variant ("intl"), without a display. Null when unknown.
    static std::shared_ptr<const KeyboardLayout> xkb(const std::string& layoutName, const std::string& variant = "");
    // What a US layout types (letters, digits, punctuation, space and the keypad, with and
    // without shift) from a table of our own, for a machine without XKB data.
    static std::shared_ptr<const KeyboardLayout> builtInUS();
};

}  // namespace platform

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
    virtual ~KeyboardLayout() = default;
    // The text the key types with no modifiers (a dead key gives its accent), or none when it
    // types nothing or a control character.
    virtual std::optional<std::string> translate(std::uint16_t keyCode) const = 0;

    // The process's layout: xkbcommon over the X server's layout, or XKB_DEFAULT_LAYOUT (else
    // "us") without a display, unless a test installed another.
    static const KeyboardLayout& current();
    static void setCurrent(std::shared_ptr<const KeyboardLayout> layout);  // null: back to the default

    // An xkbcommon layout by name ("us", "de"), without a display. Null when unknown.
    static std::shared_ptr<const KeyboardLayout> xkb(const std::string& layoutName);
    // What a US layout types (letters, digits, punctuation, space and the keypad) from a table
    // of our own, for a machine without XKB data.
    static std::shared_ptr<const KeyboardLayout> builtInUS();
};

}  // namespace platform

#include <keyvarn/ShortcutKey.h>

#include <keyvarn/ModifierFlags.h>

#include <base/Text.h>

#include <platform/KeyboardLayout.h>

#include <string_view>

namespace keyvarn {
namespace {

// UTF-8 of one code point (only called with valid scalars of the fixed table).
std::string utf8(char32_t scalar) {
    std::string text;
    if (scalar < 0x80) {
        text += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        text += static_cast<char>(0xC0 | (scalar >> 6));
        text += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        text += static_cast<char>(0xE0 | (scalar >> 12));
        text += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (scalar >> 18));
        text += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (scalar & 0x3F));
    }
    return text;
}

// The bytes of the first Unicode scalar of a UTF-8 text, or none when the text does not start
// with a well-formed one.
std::optional<std::string_view> firstScalar(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    else
        return std::nullopt;
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return std::nullopt;
    return text.substr(0, length);
}

std::optional<char32_t> fixedKeyEquivalent(std::uint16_t keyCode) {
    switch (keyCode) {
    case 36: return U'\r';      // Return
    case 76: return U'\r';      // keypad Enter
    case 48: return U'\t';      // Tab
    case 49: return U' ';       // Space
    case 51: return U'\b';      // Delete
    case 53: return U'\x1B';    // Escape
    case 96: return U'\uF708';  // F5
    case 97: return U'\uF709';  // F6
    case 98: return U'\uF70A';  // F7
    case 100: return U'\uF70B'; // F8
    case 101: return U'\uF70C'; // F9
    case 109: return U'\uF70D'; // F10
    case 103: return U'\uF70E'; // F11
    case 111: return U'\uF70F'; // F12
    case 123: return U'\uF702'; // left arrow
    case 124: return U'\uF703'; // right arrow
    case 125: return U'\uF701'; // down arrow
    case 126: return U'\uF700'; // up arrow
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> ShortcutKey::menuItemKeyEquivalentString(std::uint16_t keyCode) {
    if (auto fixed = fixedKeyEquivalent(keyCode)) return utf8(*fixed);

    auto typed = platform::KeyboardLayout::current().translate(keyCode);
    if (!typed || typed->empty()) return std::nullopt;
    auto scalar = firstScalar(*typed);
    if (!scalar || *scalar == std::string_view("\0", 1)) return std::nullopt;
    // A key equivalent is one character, whatever lower-casing makes of the scalar.
    return base::graphemePrefix(base::lowercased(*scalar), 1);
}

std::optional<std::string> ShortcutKey::menuItemKeyEquivalent() const {
    if (isMouseButton() || keyCode() == modifierOnlyKeyCode) return std::nullopt;
    return menuItemKeyEquivalentString(keyCode());
}

std::uint64_t ShortcutKey::menuItemModifierMask() const {
    return modifierFlags & (ModifierFlags::command | ModifierFlags::option | ModifierFlags::control | ModifierFlags::shift);
}

}  // namespace keyvarn

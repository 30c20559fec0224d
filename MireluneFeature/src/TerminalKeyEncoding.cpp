/*
 * Turns a platform key event into the bytes a terminal emulator produces for it. encodeKeyEvent
 * gathers the named key, the unshifted character and the modifier bits from lookups that keep no
 * state, decides whether the text already used up shift, and leaves the encoding itself to the
 * emulator.
 */
#include "TerminalKeyEncoding.h"

#include <keyvarn/ModifierFlags.h>

#include <array>
#include <utility>

namespace mirelunefeature {

namespace {

constexpr std::pair<std::uint16_t, TerminalKey> namedKeys[] = {
    {36, TerminalKey::enter},     {48, TerminalKey::tab},        {49, TerminalKey::space},
    {51, TerminalKey::backspace}, {53, TerminalKey::escape},     {115, TerminalKey::home},
    {116, TerminalKey::pageUp},   {117, TerminalKey::forwardDelete}, {119, TerminalKey::end},
    {121, TerminalKey::pageDown}, {123, TerminalKey::arrowLeft}, {124, TerminalKey::arrowRight},
    {125, TerminalKey::arrowDown}, {126, TerminalKey::arrowUp},
};

// Indexed by key code 0 to 49; the equals, hyphen-minus and right-bracket keys have no entry.
constexpr std::array<char32_t, 50> unshiftedCodePoints = {
    U'a', U's', U'd', U'f', U'h', U'g', U'z', U'x', U'c', U'v', 0,    U'b', U'q', U'w', U'e', U'r', U'y',
    U't', U'1', U'2', U'3', U'4', U'6', U'5', 0,    U'9', U'7', 0,    U'8', U'0', 0,    U'o', U'u', U'[',
    U'i', U'p', U'\r', U'l', U'j', U'\'', U'k', U';', U'\\', U',', U'/', U'n', U'm', U'.', U'\t', U' ',
};

}  // namespace

TerminalKey terminalKeyForKeyCode(std::uint16_t keyCode) {
    for (const auto& [code, key] : namedKeys)
        if (code == keyCode) return key;
    return TerminalKey::unidentified;
}

// The key code is the table index: 0 gives 'a' and 12 gives 'q'. The bound check covers codes past
// the table, such as 123 for the left arrow, which give 0 just like the gaps inside it.
char32_t unshiftedCodePointForKeyCode(std::uint16_t keyCode) {
    return keyCode < unshiftedCodePoints.size() ? unshiftedCodePoints[keyCode] : 0;
}

std::uint8_t terminalModsForFlags(std::uint64_t modifierFlags) {
    std::uint8_t mods = 0;
    if (modifierFlags & keyvarn::ModifierFlags::shift) mods |= TerminalMods::shift;
    if (modifierFlags & keyvarn::ModifierFlags::control) mods |= TerminalMods::control;
    if (modifierFlags & keyvarn::ModifierFlags::option) mods |= TerminalMods::option;
    if (modifierFlags & keyvarn::ModifierFlags::command) mods |= TerminalMods::command;
    return mods;
}

std::string encodeKeyEvent(TerminalEmulator& terminal, std::uint16_t keyCode, const std::optional<std::string>& characters,
                           std::uint64_t modifierFlags, bool isARepeat) {
    const std::uint8_t mods = terminalModsForFlags(modifierFlags);
    const char32_t unshifted = unshiftedCodePointForKeyCode(keyCode);
    // Missing characters and an empty string are treated alike from here on.
    const std::string text = characters.value_or("");
    // Shift counts as consumed only when the key produced text and has a known unshifted
    // character. Shift with code 0 and text "A" has 'a' as its unshifted character, so shift is
    // consumed; shift with code 123 has 0, so shift stays a live modifier. Other modifiers are not
    // reported as consumed.
    const std::uint8_t consumed =
        (!text.empty() && (mods & TerminalMods::shift) && unshifted != 0) ? TerminalMods::shift : 0;
    return terminal.encodeKey(isARepeat ? TerminalKeyAction::repeat : TerminalKeyAction::press,
                              terminalKeyForKeyCode(keyCode), mods, unshifted, text, consumed);
}

}  // namespace mirelunefeature

#include <tappelin/KeyboardCharacterResolver.h>

#include <platform/KeyboardLayout.h>

#include <algorithm>
#include <map>

namespace tappelin::KeyboardCharacterResolver {

namespace {

const std::map<std::uint16_t, std::string>& specialKeyLabels() {
    static const std::map<std::uint16_t, std::string> labels{
        {36, "↩"}, {48, "→"}, {51, "⌫"}, {53, "esc"}, {123, "◀"}, {124, "▶"}, {125, "▼"}, {126, "▲"},
    };
    return labels;
}

// Bytes below 0x20 are control characters in UTF-8 too, and no multi-byte sequence holds one.
bool onlyControlCharacters(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

}  // namespace

std::optional<std::string> displayCharacter(std::uint16_t keyCode, const ModifierState& modifiers) {
    if (auto special = specialKeyLabels().find(keyCode); special != specialKeyLabels().end()) return special->second;
    auto text = platform::KeyboardLayout::current().translate(
        keyCode, {modifiers.shift, modifiers.option, modifiers.control, modifiers.command});
    if (!text || text->empty() || onlyControlCharacters(*text)) return std::nullopt;
    return text;
}

std::optional<BaseAndShift> baseAndShiftCharacters(std::uint16_t keyCode) {
    auto base = displayCharacter(keyCode, {false, false, false, false});
    if (!base) return std::nullopt;
    auto shift = displayCharacter(keyCode, {true, false, false, false});
    return BaseAndShift{*base, shift.value_or(*base)};
}

}  // namespace tappelin::KeyboardCharacterResolver

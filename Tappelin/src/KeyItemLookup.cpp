#include <tappelin/KeyItemLookup.h>

#include <tappelin/KeyboardCharacterResolver.h>

#include <map>

namespace tappelin {

namespace {

std::vector<KeyboardRow> makeLayout() {
    return {
        {{"esc", 53, 1}, {"F1", 122, 1}, {"F2", 120, 1}, {"F3", 99, 1}, {"F4", 118, 1}, {"F5", 96, 1}, {"F6", 97, 1},
         {"F7", 98, 1}, {"F8", 100, 1}, {"F9", 101, 1}, {"F10", 109, 1}, {"F11", 103, 1}, {"F12", 111, 1}, {"lock", 107, 1.5}},
        {{"`", 50, 1}, {"1", 18, 1}, {"2", 19, 1}, {"3", 20, 1}, {"4", 21, 1}, {"5", 23, 1}, {"6", 22, 1}, {"7", 26, 1},
         {"8", 28, 1}, {"9", 25, 1}, {"0", 29, 1}, {"-", 27, 1}, {"=", 24, 1}, {"delete", 51, 1.5}},
        {{"tab", 48, 1.5}, {"Q", 12, 1}, {"W", 13, 1}, {"E", 14, 1}, {"R", 15, 1}, {"T", 17, 1}, {"Y", 16, 1}, {"U", 32, 1},
         {"I", 34, 1}, {"O", 31, 1}, {"P", 35, 1}, {"[", 33, 1}, {"]", 30, 1}, {"\\", 42, 1}},
        {{"caps lock", 57, 1.75}, {"A", 0, 1}, {"S", 1, 1}, {"D", 2, 1}, {"F", 3, 1}, {"G", 5, 1}, {"H", 4, 1}, {"J", 38, 1},
         {"K", 40, 1}, {"L", 37, 1}, {";", 41, 1}, {"'", 39, 1}, {"return", 36, 1.75}},
        {{"shift", 56, 2.25}, {"Z", 6, 1}, {"X", 7, 1}, {"C", 8, 1}, {"V", 9, 1}, {"B", 11, 1}, {"N", 45, 1}, {"M", 46, 1},
         {",", 43, 1}, {".", 47, 1}, {"/", 44, 1}, {"shift", 60, 2.25}},
        {{"globe", 63, 1}, {"control", 59, 1}, {"option", 58, 1}, {"command", 55, 1.25}, {"space", 49, 5},
         {"command", 54, 1.25}, {"option", 61, 1}, {"◀", 123, 1}, {"▲▼", 126, 1}, {"▶", 124, 1}},
    };
}

std::map<std::uint16_t, KeyItem> makeKeyCodeToKeyItem() {
    std::map<std::uint16_t, KeyItem> keys;
    for (const KeyboardRow& row : keyboardLayout())
        for (const KeyItem& key : row) keys.insert_or_assign(key.keyCode, key);
    // The combined arrow key stands for both halves; each half is a key of its own.
    keys.insert_or_assign(125, KeyItem("▼", 125, 1));
    keys.insert_or_assign(126, KeyItem("▲", 126, 1));
    return keys;
}

}  // namespace

const std::vector<KeyboardRow>& keyboardLayout() {
    static const std::vector<KeyboardRow> layout = makeLayout();
    return layout;
}

std::optional<KeyItem> keyItem(std::uint16_t keyCode) {
    static const std::map<std::uint16_t, KeyItem> keys = makeKeyCodeToKeyItem();
    auto found = keys.find(keyCode);
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

std::string displayLabel(const KeyItem& key, bool isShiftActive, bool isOptionActive) {
    return KeyboardCharacterResolver::displayCharacter(key.keyCode, {isShiftActive, isOptionActive, false, false}).value_or(key.label);
}

}  // namespace tappelin

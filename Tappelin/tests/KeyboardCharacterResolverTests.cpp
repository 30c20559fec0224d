#include <tappelin/KeyItemLookup.h>
#include <tappelin/KeyboardCharacterResolver.h>

#include <platform/KeyboardLayout.h>
#include <platform/TableKeyboardLayout.h>
#include <platform/testing/FixedKeyboardLayout.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <regex>

namespace {

using tappelin::KeyItem;
using platform::testing::ScopedKeyboardLayout;
namespace Resolver = tappelin::KeyboardCharacterResolver;
using Modifiers = Resolver::ModifierState;

constexpr Modifiers none{false, false, false, false};
constexpr Modifiers shift{true, false, false, false};
constexpr Modifiers option{false, true, false, false};

std::shared_ptr<const platform::KeyboardLayout> layout(const char* name, const char* variant = "") {
    auto compiled = platform::KeyboardLayout::xkb(name, variant);
    if (!compiled) ADD_FAILURE() << "no XKB layout " << name;
    return compiled;
}

TEST(KeyboardCharacterResolverTest, SpecialKeysShowTheirLabelsUnderEveryModifierAndLayout) {
    const std::pair<std::uint16_t, const char*> specials[] = {{36, "↩"}, {48, "→"}, {51, "⌫"}, {53, "esc"},
                                                              {123, "◀"}, {124, "▶"}, {125, "▼"}, {126, "▲"}};
    const Modifiers everyModifier[] = {none, shift, option, {false, false, true, false}, {false, false, false, true}, {true, true, true, true}};
    for (const char* name : {"us", "de", "fr"}) {
        ScopedKeyboardLayout installed(layout(name));
        for (const auto& [code, label] : specials)
            for (const Modifiers& modifiers : everyModifier) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(code));
                EXPECT_EQ(Resolver::displayCharacter(code, modifiers), label);
            }
    }
    ScopedKeyboardLayout empty(std::make_shared<platform::TableKeyboardLayout>(platform::TableKeyboardLayout::Table{}));
    EXPECT_EQ(Resolver::displayCharacter(36, none), "↩");
}

TEST(KeyboardCharacterResolverTest, TheLayoutsTextUnderModifiers) {
    struct Case {
        const char* layout;
        const char* variant;
        std::uint16_t keyCode;
        Modifiers modifiers;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"us", "", 0, none, "a"},
        {"us", "", 0, shift, "A"},
        {"us", "", 18, shift, "!"},
        {"us", "", 49, none, " "},
        {"us", "", 122, none, std::nullopt},               // F1 types nothing
        {"us", "", 0, {false, false, true, false}, std::nullopt},  // control-A is a control character
        {"us", "", 34, {false, false, true, false}, "\t"},  // control-I types a tab, which is kept
        {"de", "", 16, none, "z"},
        {"de", "", 16, shift, "Z"},
        {"de", "", 16, option, "←"},
        {"de", "", 12, option, "@"},
        {"de", "", 27, none, "ß"},
        {"fr", "", 12, none, "a"},
        {"fr", "", 33, none, "^"},                          // a dead circumflex shows its accent
        {"us", "intl", 39, none, "´"},                      // dead acute
        {"us", "intl", 50, none, "`"},                      // dead grave
        {"us", "intl", 39, shift, "¨"},                     // dead diaeresis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "(" + c.variant + ") " + std::to_string(c.keyCode));
        ScopedKeyboardLayout installed(layout(c.layout, c.variant));
        EXPECT_EQ(Resolver::displayCharacter(c.keyCode, c.modifiers), c.text);
        // A dead key leaves nothing pending for the next call.
        EXPECT_EQ(Resolver::displayCharacter(0, none), c.layout == std::string("fr") ? "q" : "a");
    }
}

TEST(KeyboardCharacterResolverTest, DisplayLabelsFallBackToTheKeysLabel) {
    ScopedKeyboardLayout us(layout("us"));
    struct Case {
        KeyItem key;
        bool shift;
        bool option;
        std::string label;
    };
    const Case cases[] = {
        {{"A", 0, 1}, false, false, "a"},
        {{"A", 0, 1}, true, false, "A"},
        {{"space", 49, 5}, false, false, " "},
        {{"F1", 122, 1}, false, false, "F1"},
        {{"▲▼", 126, 1}, false, false, "▲"},
        {{"shift", 56, 2.25}, true, false, "shift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.id);
        EXPECT_EQ(tappelin::displayLabel(c.key, c.shift, c.option), c.label);
    }

    // A layout that types nothing at all: every key but the special ones shows its label.
    ScopedKeyboardLayout empty(std::make_shared<platform::TableKeyboardLayout>(platform::TableKeyboardLayout::Table{}));
    for (const auto& row : tappelin::keyboardLayout())
        for (const KeyItem& key : row) {
            if (Resolver::displayCharacter(key.keyCode, none)) continue;  // the special labels
            EXPECT_EQ(tappelin::displayLabel(key, true, true), key.label);
        }
}

TEST(KeyboardCharacterResolverTest, BaseAndShiftNeedABaseText) {
    ScopedKeyboardLayout us(layout("us"));
    EXPECT_EQ(Resolver::baseAndShiftCharacters(36), (Resolver::BaseAndShift{"↩", "↩"}));
    EXPECT_EQ(Resolver::baseAndShiftCharacters(18), (Resolver::BaseAndShift{"1", "!"}));
    EXPECT_EQ(Resolver::baseAndShiftCharacters(122), std::nullopt);

    // Only a shifted text: still nothing.
    ScopedKeyboardLayout shiftedOnly(std::make_shared<platform::TableKeyboardLayout>(
        platform::TableKeyboardLayout::Table{}, platform::TableKeyboardLayout::Table{{0, "A"}}));
    EXPECT_EQ(Resolver::displayCharacter(0, shift), "A");
    EXPECT_EQ(Resolver::baseAndShiftCharacters(0), std::nullopt);
}

// xkbcli names the keycode that types a character; for every letter and digit that the resolver
// gives, it must be the key's evdev code + 8.
TEST(KeyboardCharacterResolverIntegrationTest, XkbcliTypesEachLetterAndDigitOnTheResolversKey) {
    // evdev codes of the letter and digit keys, by macOS code.
    const std::pair<std::uint16_t, int> keys[] = {
        {0, 30},  {1, 31},  {2, 32},  {3, 33},  {4, 35},  {5, 34},  {6, 44},  {7, 45},  {8, 46},  {9, 47},
        {11, 48}, {12, 16}, {13, 17}, {14, 18}, {15, 19}, {16, 21}, {17, 20}, {31, 24}, {32, 22}, {34, 23},
        {35, 25}, {37, 38}, {38, 36}, {40, 37}, {45, 49}, {46, 50}, {18, 2},  {19, 3},  {20, 4},  {21, 5},
        {23, 6},  {22, 7},  {26, 8},  {28, 9},  {25, 10}, {29, 11},
    };
    for (const char* name : {"us", "de", "fr"}) {
        ScopedKeyboardLayout installed(layout(name));
        for (const auto& [code, evdev] : keys)
            for (const Modifiers& modifiers : {none, shift}) {
                auto text = Resolver::displayCharacter(code, modifiers);
                if (!text) continue;
                // ASCII letters and digits only; other characters have several ways to be typed.
                if (text->size() != 1 || !std::isalnum(static_cast<unsigned char>((*text)[0]))) continue;
                char codePoint[16];
                std::snprintf(codePoint, sizeof codePoint, "0x%x", static_cast<unsigned>((*text)[0]));
                const auto result = platform::testing::runCommand(std::string("xkbcli how-to-type --layout ") + name + " " + codePoint);
                ASSERT_EQ(result.exitStatus, 0) << result.output;
                SCOPED_TRACE(std::string(name) + " " + *text + "\n" + result.output);
                EXPECT_TRUE(std::regex_search(result.output, std::regex("\\n" + std::to_string(evdev + 8) + "\\s")));
            }
    }
}

}  // namespace

#include "KeyvarnTestSupport.h"

#include <platform/testing/FixedKeyboardLayout.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/ShortcutKey.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace keyvarn {
namespace {


class ShortcutKeyMenuItemTest : public ::testing::Test {
    ScopedKeyboardLayout layout_{platform::testing::FixedKeyboardLayout::us()};
};

TEST_F(ShortcutKeyMenuItemTest, KeyEquivalentsOfKeyCodes) {
    struct Case {
        std::uint16_t keyCode;
        std::optional<std::string> equivalent;
    };
    const Case cases[] = {
        {36, "\r"}, {76, "\r"}, {48, "\t"}, {49, " "}, {51, "\b"}, {53, "\x1B"},
        {96, "\uF708"}, {97, "\uF709"}, {98, "\uF70A"}, {100, "\uF70B"}, {101, "\uF70C"},
        {109, "\uF70D"}, {103, "\uF70E"}, {111, "\uF70F"},
        {123, "\uF702"}, {124, "\uF703"}, {125, "\uF701"}, {126, "\uF700"},
        // From the layout, lower case; F1 to F4 type nothing on this layout.
        {0, "a"}, {40, "k"}, {18, "1"}, {122, std::nullopt}, {120, std::nullopt}, {99, std::nullopt},
        {118, std::nullopt}, {200, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortcutKey::menuItemKeyEquivalentString(c.keyCode), c.equivalent) << c.keyCode;
}

TEST_F(ShortcutKeyMenuItemTest, LayoutTextBecomesOneLowerCaseCharacter) {
    ScopedKeyboardLayout layout{std::make_shared<platform::testing::FixedKeyboardLayout>(std::map<std::uint16_t, std::string>{
        {0, "A"},
        {1, "ÄB"},
        {2, std::string("\0", 1)},
        {3, ""},
        {4, "\u0130"},  // capital I with dot: lower-cases to i and a combining dot, one character
        {5, "\xFF"},    // not UTF-8
        {6, "e\u0301"}, // a letter and a separate accent: only the first scalar counts
    })};
    struct Case {
        std::uint16_t keyCode;
        std::optional<std::string> equivalent;
    };
    const Case cases[] = {
        {0, "a"}, {1, "ä"}, {2, std::nullopt}, {3, std::nullopt}, {4, "i\u0307"}, {5, std::nullopt}, {6, "e"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortcutKey::menuItemKeyEquivalentString(c.keyCode), c.equivalent) << c.keyCode;
    // The display name of the same key stays upper case.
    EXPECT_EQ(ShortcutKey::keyCodeDisplayString(0), "A");
}

TEST_F(ShortcutKeyMenuItemTest, ShortcutsOnMenuItems) {
    using MF = ModifierFlags;
    struct Case {
        const char* name;
        ShortcutKey shortcut;
        std::optional<std::string> equivalent;
        std::uint64_t mask;
    };
    const Case cases[] = {
        {"command-option-fn", {0, MF::command | MF::option | MF::function, Sides()}, "a", MF::command | MF::option},
        {"every shortcut modifier and caps lock", {36, MF::hotkeyRelevant | MF::capsLock, Sides::leftShift}, "\r",
         MF::command | MF::option | MF::control | MF::shift},
        {"mouse button", {Input::mouseButton(2), MF::option | MF::shift, Sides()}, std::nullopt, MF::option | MF::shift},
        {"modifier-only", {ShortcutKey::modifierOnlyKeyCode, MF::control, Sides()}, std::nullopt, MF::control},
        {"a key the layout does not know", {200, MF::command, Sides()}, std::nullopt, MF::command},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shortcut.menuItemKeyEquivalent(), c.equivalent);
        EXPECT_EQ(c.shortcut.menuItemModifierMask(), c.mask);
    }
}

}  // namespace
}  // namespace keyvarn

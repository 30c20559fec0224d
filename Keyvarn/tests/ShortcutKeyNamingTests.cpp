#include "KeyvarnTestSupport.h"

#include <platform/testing/FixedKeyboardLayout.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/ShortcutKey.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace keyvarn {
namespace {


class ShortcutKeyNamingTest : public ::testing::Test {
    ScopedKeyboardLayout layout_{platform::testing::FixedKeyboardLayout::us()};
};

TEST_F(ShortcutKeyNamingTest, DisplayStrings) {
    struct Case {
        const char* name;
        ShortcutKey shortcut;
        std::string sided;    // sides told apart
        std::string plain;    // sides ignored
    };
    const Case cases[] = {
        {"left command and left shift", {40, command | shift, Sides::leftCommand | Sides::leftShift}, "L shift L super K", "shift super K"},
        {"option and middle button", {Input::mouseButton(2), option, Sides()}, "alt Mouse Middle Button",
         "alt Mouse Middle Button"},
        {"nothing at all", {modifierOnly, 0, Sides()}, "Unassigned", "Unassigned"},
        {"left control with right option alone", {modifierOnly, control | option, Sides::leftControl | Sides::rightOption},
         "L ctrl R alt", "ctrl alt"},
        {"both command keys", {40, command, Sides::allCommand}, "super K", "super K"},
        {"only the right shift", {0, shift, Sides::rightShift}, "R shift A", "shift A"},
        {"a side of a modifier not in the flags", {0, command, Sides::leftShift | Sides::leftCommand}, "L super A", "super A"},
        {"a pair without a recorded side", {0, shift | command, Sides::leftCommand}, "shift L super A", "shift super A"},
        {"every modifier, fn last", {modifierOnly, control | option | shift | command | function, Sides()},
         "ctrl alt shift super fn", "ctrl alt shift super fn"},
        {"caps lock is not named", {0, ModifierFlags::capsLock, Sides()}, "A", "A"},
        {"a plain mouse button", {Input::mouseButton(0), 0, Sides()}, "Mouse Button 0", "Mouse Button 0"},
        {"a key the layout does not know", {200, command, Sides()}, "super Key 200", "super Key 200"},
        {"return", {36, command, Sides()}, "super Return", "super Return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shortcut.displayString(), c.sided);
        EXPECT_EQ(ShortcutKey::displayString(c.shortcut, true), c.sided);
        EXPECT_EQ(ShortcutKey::displayString(c.shortcut, false), c.plain);
    }
}

TEST_F(ShortcutKeyNamingTest, KeyNames) {
    struct Case {
        std::uint16_t keyCode;
        const char* name;
    };
    const Case cases[] = {
        {36, "Return"}, {48, "Tab"}, {49, "Space"}, {51, "Backspace"}, {53, "Esc"}, {123, "←"}, {124, "→"},
        {125, "↓"},     {126, "↑"},  {0, "A"},      {40, "K"},      {18, "1"},   {27, "-"},  {122, "Key 122"},
        {65535, "Key 65535"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortcutKey::keyCodeDisplayString(c.keyCode), c.name) << c.keyCode;
}

TEST_F(ShortcutKeyNamingTest, LayoutTextIsUpperCasedAndEmptyTextIsNoName) {
    ScopedKeyboardLayout layout{std::make_shared<platform::testing::FixedKeyboardLayout>(
        std::map<std::uint16_t, std::string>{{0, "ß"}, {1, ""}, {2, "é"}})};
    EXPECT_EQ(ShortcutKey::keyCodeDisplayString(0), "SS");
    EXPECT_EQ(ShortcutKey::keyCodeDisplayString(1), "Key 1");
    EXPECT_EQ(ShortcutKey::keyCodeDisplayString(2), "É");
}

TEST_F(ShortcutKeyNamingTest, MouseButtonNames) {
    EXPECT_EQ(ShortcutKey::mouseButtonDisplayString(2), "Mouse Middle Button");
    EXPECT_EQ(ShortcutKey::mouseButtonDisplayString(4), "Mouse Button 4");
    EXPECT_EQ(ShortcutKey::inputDisplayString(Input::mouseButton(1)), "Mouse Button 1");
    EXPECT_EQ(ShortcutKey::inputDisplayString(Input::keyboard(53)), "Esc");
}

TEST_F(ShortcutKeyNamingTest, Keycaps) {
    struct Case {
        const char* name;
        ShortcutKey shortcut;
        std::vector<std::string> sided;
        std::vector<std::string> plain;
        std::optional<std::string> inputLabel;
    };
    const Case cases[] = {
        {"left command and left shift", {40, command | shift, Sides::leftCommand | Sides::leftShift}, {"L shift", "L super"},
         {"shift", "super"}, "K"},
        {"option and middle button", {Input::mouseButton(2), option, Sides()}, {"alt"}, {"alt"}, "M3"},
        {"first mouse button", {Input::mouseButton(0), 0, Sides()}, {}, {}, "M1"},
        {"largest stored button number", {Input::mouseButton(9223372036854775807), 0, Sides()}, {}, {},
         "M9223372036854775808"},
        {"negative stored button number", {Input::mouseButton(-4), 0, Sides()}, {}, {}, "M-3"},
        {"modifiers alone", {modifierOnly, control | function, Sides::rightControl}, {"R ctrl", "fn"}, {"ctrl", "fn"},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shortcut.modifierKeycaps(true), c.sided);
        EXPECT_EQ(c.shortcut.modifierKeycaps(false), c.plain);
        EXPECT_EQ(c.shortcut.inputKeycapLabel(), c.inputLabel);
    }
}

TEST(ShortcutKeyMatchingTest, ModifiersOfLiveEvents) {
    struct Case {
        const char* name;
        ShortcutKey shortcut;
        std::uint64_t eventFlags;
        Sides live;
        bool distinguishSides;
        bool matches;
    };
    const Case cases[] = {
        {"no modifiers, nothing down", {0, 0, Sides()}, 0, Sides(), true, true},
        {"no modifiers, anything down", {0, 0, Sides()}, command | shift | control, Sides::leftShift, true, true},
        {"command with shift also down", {0, command, Sides()}, command | shift, Sides(), true, true},
        {"command with only shift down", {0, command, Sides()}, shift, Sides(), false, false},
        {"left command, right one down", {0, command, Sides::leftCommand}, command, Sides::rightCommand, true, false},
        {"left command, both down", {0, command, Sides::leftCommand}, command, Sides::allCommand, true, true},
        {"left command, right one down, sides ignored", {0, command, Sides::leftCommand}, command, Sides::rightCommand,
         false, true},
        {"command-shift with only a command side", {0, command | shift, Sides::leftCommand}, command | shift,
         Sides::leftCommand | Sides::leftShift, true, false},
        {"command-shift with only a command side, sides ignored", {0, command | shift, Sides::leftCommand},
         command | shift, Sides::leftCommand | Sides::leftShift, false, true},
        {"both sides recorded and down", {0, command | shift, Sides::leftCommand | Sides::rightShift}, command | shift,
         Sides::leftCommand | Sides::rightShift, true, true},
        {"fn needs no side", {0, function | option, Sides::leftOption}, function | option, Sides::leftOption, true, true},
        {"fn missing", {0, function, Sides()}, option, Sides(), true, false},
        {"stored caps lock does not count", {0, command | ModifierFlags::capsLock, Sides()}, command, Sides(), true, true},
        {"device bits in the event flags", {0, control, Sides()}, control | 0x1, Sides::leftControl, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortcutKey::hotkeyMatches(c.shortcut, c.eventFlags, c.live, c.distinguishSides), c.matches);
    }
}

TEST(ShortcutKeyMatchingTest, EventTapFlagsKeepOnlyTheShortcutModifiers) {
    EXPECT_EQ(ShortcutKey::cgFlags(0xFFFFFFFFFFFFFFFFULL), ModifierFlags::hotkeyRelevant);
    EXPECT_EQ(ShortcutKey::cgFlags(command | ModifierFlags::capsLock | ModifierFlags::numericPad | 0x20), command);
    EXPECT_EQ(ShortcutKey::cgFlags(0), 0u);
}

}  // namespace
}  // namespace keyvarn

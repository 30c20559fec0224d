#include <platform/testing/FixedKeyboardLayout.h>
#include <platform/testing/ScriptedModifierKeyState.h>
#include <platform/KeyboardLayout.h>
#include <platform/ModifierKeyState.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

using platform::KeyboardLayout;
using platform::testing::ScopedEnvironment;

TEST(KeyboardLayoutTest, XkbLayoutsTranslateMacKeyCodes) {
    struct Case {
        const char* layout;
        std::uint16_t keyCode;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"us", 16, "y"},  {"de", 16, "z"},  {"us", 6, "z"},   {"de", 6, "y"},    {"us", 0, "a"},
        {"us", 29, "0"},  {"us", 27, "-"},  {"de", 27, "ß"},  {"de", 41, "ö"},   {"us", 41, ";"},
        {"us", 50, "`"},  {"us", 49, " "},  {"us", 42, "\\"}, {"de", 10, "<"},
        {"de", 24, "´"},  {"de", 50, "^"},  {"fr", 33, "^"},  {"fr", 12, "a"},  // dead keys show their accent
        {"us", 83, "1"},  {"us", 92, "9"},  {"us", 67, "*"},  {"us", 65, "."},  // keypad types digits
        {"us", 36, std::nullopt},   // Return types a control character
        {"us", 48, std::nullopt},   // Tab
        {"us", 53, std::nullopt},   // Escape
        {"us", 51, std::nullopt},   // Delete
        {"us", 122, std::nullopt},  // F1
        {"us", 126, std::nullopt},  // Up
        {"us", 56, std::nullopt},   // Shift
        {"us", 300, std::nullopt},  // no such key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.keyCode));
        auto layout = KeyboardLayout::xkb(c.layout);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->translate(c.keyCode), c.text);
    }
}

TEST(KeyboardLayoutTest, UnknownLayoutNameGivesNothing) {
    EXPECT_EQ(KeyboardLayout::xkb("no-such-layout"), nullptr);
}

TEST(KeyboardLayoutTest, FixedUsLayoutAgreesWithXkb) {
    auto xkb = KeyboardLayout::xkb("us");
    ASSERT_TRUE(xkb);
    auto fixed = platform::testing::FixedKeyboardLayout::us();
    for (std::uint16_t keyCode = 0; keyCode < 128; ++keyCode) {
        SCOPED_TRACE(keyCode);
        EXPECT_EQ(fixed->translate(keyCode), xkb->translate(keyCode));
    }
}

TEST(KeyboardLayoutTest, CurrentWithoutADisplayTakesTheEnvironmentsLayout) {
    ScopedEnvironment display("DISPLAY", std::nullopt);
    struct Case {
        std::optional<std::string> variable;
        std::string key16;
    };
    for (const Case& c : {Case{"de", "z"}, Case{std::nullopt, "y"}, Case{"no-such-layout", "y"}}) {
        SCOPED_TRACE(c.variable.value_or("unset"));
        ScopedEnvironment layout("XKB_DEFAULT_LAYOUT", c.variable);
        KeyboardLayout::setCurrent(nullptr);
        EXPECT_EQ(KeyboardLayout::current().translate(16), c.key16);
    }
    KeyboardLayout::setCurrent(platform::testing::FixedKeyboardLayout::us());
    EXPECT_EQ(KeyboardLayout::current().translate(6), "z");
    KeyboardLayout::setCurrent(nullptr);
}

TEST(ModifierKeyStateTest, WithoutADisplayNothingIsDown) {
    ScopedEnvironment display("DISPLAY", std::nullopt);
    platform::ModifierKeyState::setCurrent(nullptr);
    for (std::uint16_t keyCode = 54; keyCode <= 63; ++keyCode) EXPECT_FALSE(platform::ModifierKeyState::current().isKeyDown(keyCode));

    platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::set<std::uint16_t>{56, 59}));
    EXPECT_TRUE(platform::ModifierKeyState::current().isKeyDown(56));
    EXPECT_FALSE(platform::ModifierKeyState::current().isKeyDown(60));
    platform::ModifierKeyState::setCurrent(nullptr);
}

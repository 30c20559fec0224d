#include "KeyvarnTestSupport.h"

#include <keyvarn/ShortcutKey.h>

#include <gtest/gtest.h>

namespace keyvarn {
namespace {

// Key names through the xkbcommon layouts installed on the machine.
TEST(ShortcutKeyXkbLayoutIntegrationTest, KeyNamesFollowTheLayout) {
    struct Case {
        const char* layout;
        std::uint16_t keyCode;
        const char* name;
        const char* menuEquivalent;
    };
    const Case cases[] = {
        {"us", 16, "Y", "y"}, {"de", 16, "Z", "z"}, {"us", 6, "Z", "z"}, {"de", 6, "Y", "y"},
        {"us", 0, "A", "a"},  {"de", 0, "A", "a"},  {"de", 41, "Ö", "ö"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.keyCode));
        auto layout = platform::KeyboardLayout::xkb(c.layout);
        ASSERT_NE(layout, nullptr);
        ScopedKeyboardLayout installed(layout);
        EXPECT_EQ(ShortcutKey::keyCodeDisplayString(c.keyCode), c.name);
        EXPECT_EQ(ShortcutKey::menuItemKeyEquivalentString(c.keyCode), c.menuEquivalent);
    }
}

TEST(ShortcutKeyXkbLayoutIntegrationTest, FunctionKeysTypeNothing) {
    ScopedKeyboardLayout installed(platform::KeyboardLayout::xkb("us"));
    EXPECT_EQ(ShortcutKey::keyCodeDisplayString(122), "Key 122");
    EXPECT_EQ(ShortcutKey::menuItemKeyEquivalentString(122), std::nullopt);
}

}  // namespace
}  // namespace keyvarn

/*
 * Checks the functions that turn prompt data into what is displayed: the name of an override
 * model, the keycap labels of a shortcut, and the keycap colours of each scheme. Labels made by
 * shortcutKeycaps are fed to sidedModifierParts, so the two have to agree on the "R super" form.
 */
#include <sonatrasettings/polish/PromptRowModel.h>

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using keelbase::AIModelReference;
using keyvarn::ShortcutKey;

TEST(PromptRowModelTest, TheOverrideModelsName) {
    // A leading provider id is dropped in either case, along with its separator: "lab/lab mini"
    // loses both "lab/" and "lab " and ends as "mini". "  Other lab" does not begin with the id,
    // so even its blanks stay. Blanks after the separator go, but those at the end are kept.
    const std::vector<AIModelReference> lab = {{"fast", "Lab: Fast 3", "lab"}, {"mini", "lab/lab mini", "lab"},
                                               {"upper", "LAB/mini", "lab"},    {"bare", "lab:", "lab"},
                                               {"keep", "  Other lab", "lab"},  {"tabbed", "lab/\tTabbed \n", "lab"}};
    struct Case {
        std::optional<std::string> overrideID;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},  {"fast", "Fast 3"},          {"mini", "mini"},
        {"upper", "mini"},             {"bare", ""},                {"keep", "  Other lab"},
        {"tabbed", "Tabbed \n"},       {"unlisted", "unlisted"},
    };
    for (const auto& c : cases) EXPECT_EQ(modelDisplayName(c.overrideID, lab), c.name) << c.overrideID.value_or("none");

    const std::vector<AIModelReference> twice = {{"m", "First", "a"}, {"m", "Second", "b"}};
    EXPECT_EQ(modelDisplayName("m", twice), "First") << "the first of two same-id models";
}

TEST(PromptRowModelTest, KeycapsAndTheirSides) {
    struct Case {
        const char* label;
        std::optional<SidedModifierParts> parts;
    };
    // A side is a capital L or R, a space and then a name; "L " lacks the name and "l super" has
    // the wrong case.
    const Case cases[] = {
        {"L super", SidedModifierParts{"L", "super"}}, {"R alt", SidedModifierParts{"R", "alt"}}, {"L ", std::nullopt},
        {"super", std::nullopt},                   {"fn", std::nullopt},                  {"Tab", std::nullopt},
        {"l super", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sidedModifierParts(c.label), c.parts) << c.label;

    // With an empty input only the modifier gives a keycap, and the sided flag supplies its "R".
    const ShortcutKey modifierOnly{ShortcutKey::Input(), keyvarn::ModifierFlags::command, keyvarn::SidedModifierFlags::rightCommand};
    const auto onlyModifiers = shortcutKeycaps(modifierOnly);
    ASSERT_EQ(onlyModifiers.size(), 1u);
    EXPECT_EQ(sidedModifierParts(onlyModifiers[0]), (SidedModifierParts{"R", "super"})) << onlyModifiers[0];

    // Mouse buttons are numbered from zero here but labelled from one, so 2 reads "M3".
    const ShortcutKey middleButton{ShortcutKey::Input::mouseButton(2), 0, keyvarn::SidedModifierFlags()};
    EXPECT_EQ(shortcutKeycaps(middleButton), std::vector<std::string>{"M3"});
}

TEST(PromptRowModelTest, KeycapColoursFollowTheScheme) {
    const auto light = keycapColors(platform::ui::ColorScheme::light);
    const auto dark = keycapColors(platform::ui::ColorScheme::dark);
    // The mask removes alpha, leaving black for light and white for dark.
    EXPECT_EQ(light.fill.rgb() & 0xFFFFFF, 0u);
    EXPECT_EQ(dark.fill.rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_LT(light.fill.alphaF(), light.border.alphaF());
    EXPECT_NEAR(dark.border.alphaF(), 0.10, 0.005);
    EXPECT_NEAR(light.fill.alphaF(), 0.04, 0.005);
}

}  // namespace
}  // namespace sonatrasettings

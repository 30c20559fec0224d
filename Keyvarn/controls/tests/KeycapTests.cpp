/*
 * Checks how keycaps, their appear effects, the button styles and the widget style lookup turn
 * inputs into colours, opacities, scales and angles, by comparing computed values and drawing
 * nothing. The tests with motion put a manual scheduler in the shared one's place before they make
 * an effect, so animation moves when the test advances the clock. A value read without an advance
 * is therefore the starting value. The last test needs real widgets, since a style is looked up
 * through a widget's parents.
 */
#include <keyvarn/controls/BreathingContainerBorder.h>
#include <keyvarn/controls/CircularIconButton.h>
#include <keyvarn/controls/FanSwingModifier.h>
#include <keyvarn/controls/GlassButtonStyle.h>
#include <keyvarn/controls/KeycapPopInModifier.h>
#include <keyvarn/controls/KeycapView.h>
#include <keyvarn/controls/KeyvarnEnvironment.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using keyvarn::KeycapView;
using platform::ui::ColorScheme;
namespace Paint = platform::ui::Paint;

}  // namespace

TEST(KeycapViewTest, LabelsGiveMouseSidedOrPlainContent) {
    struct Case {
        const char* label;
        bool mouse;
        std::optional<KeycapView::SidedModifierParts> sided;
    };
    // A mouse label is M followed by digits to its end, so "M", "MX" and "M1X" stay plain. A sided
    // label needs L or R, a space and a name: "L " lacks the name and "X super" has no known side.
    const Case cases[] = {
        {"M", false, std::nullopt},         {"M1", true, std::nullopt},
        {"M12", true, std::nullopt},        {"MX", false, std::nullopt},
        {"M1X", false, std::nullopt},       {"L super", false, KeycapView::SidedModifierParts{"L", "super"}},
        {"R shift", false, KeycapView::SidedModifierParts{"R", "shift"}}, {"L ", false, std::nullopt},
        {"X super", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const KeycapView keycap{c.label, false};
        EXPECT_EQ(keycap.isMouseButton(), c.mouse) << c.label;
        EXPECT_EQ(keycap.sidedModifierParts(), c.sided) << c.label;
        const auto content = keycap.content();
        if (c.mouse) {
            // The size is asserted before indexing, because a shorter vector would be read out of
            // bounds. A failure here ends the whole test, so the cases after it do not run.
            ASSERT_EQ(content.size(), 2u);
            EXPECT_TRUE(content[0].isSymbol);
            EXPECT_EQ(content[0].text, "mouse");
            EXPECT_EQ(content[1].text, c.label) << "the whole label follows the symbol";
        } else if (c.sided) {
            ASSERT_EQ(content.size(), 2u);
            EXPECT_EQ(content[0].font, platform::ui::FontSpec::system(9, platform::ui::boldWeight));
        } else {
            ASSERT_EQ(content.size(), 1u);
            EXPECT_EQ(content[0].text, c.label);
        }
    }
}

TEST(KeycapViewTest, SetupModeHasNoFillNoShadowAndTheAccentBorder) {
    const keyvarn::KeyvarnStyle::Color magenta{200, 0, 120, 255};
    const auto setup = KeycapView{"K", true}.appearance(ColorScheme::dark, magenta);
    EXPECT_EQ(setup.fill, std::nullopt);
    // The shadow is not optional as the fill is, so an absent shadow shows as a fully transparent
    // colour.
    EXPECT_EQ(setup.shadow.color.alphaF(), 0);
    EXPECT_EQ(setup.border, QColor(200, 0, 120));
    EXPECT_EQ(setup.borderWidth, 1.5);
    // The accent colour is passed here too, yet the border comes out white at 0.18: the accent
    // counts in setup mode alone.
    const auto dark = KeycapView{"K", false}.appearance(ColorScheme::dark, magenta);
    EXPECT_EQ(dark.fill, Paint::white(0.12));
    EXPECT_EQ(dark.border, Paint::white(0.18));
    EXPECT_EQ(dark.shadow, (platform::ui::Shadow{Paint::black(0.4), 1.5, {0, 1}}));
    const auto light = KeycapView{"K", false}.appearance(ColorScheme::light, magenta);
    EXPECT_EQ(light.fill, Paint::black(0.06));
    EXPECT_EQ(light.shadow.color, Paint::black(0.15));
}

TEST(KeycapEffectsTest, PopInAndSwingStartOnTheirDelays) {
    platform::testing::ManualScheduler scheduler;
    // The scope must exist before the effects, which take their time from the shared scheduler.
    // Being declared after the scheduler, it is also undone before the scheduler is destroyed.
    platform::testing::ScopedSharedScheduler scoped(scheduler);
    keyvarn::KeycapPopInModifier first(0, {});
    keyvarn::KeycapPopInModifier fourth(3, {});
    // The swing waits out the pop-in delay and then its own 0.24 s: for index 3 that is 0.15 +
    // 0.24 = 0.39 s.
    keyvarn::FanSwingModifier fourthSwing(3, 0.24, {});
    first.appear();
    fourth.appear();
    fourthSwing.appear();
    scheduler.advance(platform::Duration{0.02});
    EXPECT_GT(first.scale(), 0) << "the first keycap grows at once";
    EXPECT_EQ(fourth.scale(), 0);
    scheduler.advance(platform::Duration{0.12});  // 0.14 s
    EXPECT_EQ(fourth.scale(), 0);
    scheduler.advance(platform::Duration{0.03});  // 0.17 s
    EXPECT_GT(fourth.scale(), 0) << "the fourth grows from 0.15 s";
    // The advances add up: 0.02 + 0.12 + 0.03 + 0.21 = 0.38 s, just short of the start at 0.39 s,
    // so the angle is still exactly zero.
    scheduler.advance(platform::Duration{0.21});  // 0.38 s
    EXPECT_EQ(fourthSwing.swingAngle(), 0);
    scheduler.advance(platform::Duration{0.02});  // 0.40 s
    EXPECT_NEAR(fourthSwing.swingAngle(), -3.5, 0.1) << "rocking starts at −3.5 degrees from 0.39 s";
    // One sweep from side to side takes about 0.76 s. The clock now reads 1.16 s, 0.77 s after the
    // start, and the tolerance of 0.1 degrees absorbs the extra 0.01 s.
    scheduler.advance(platform::Duration{0.76});
    EXPECT_NEAR(fourthSwing.swingAngle(), 3.5, 0.1);
    scheduler.advance(platform::Duration{0.76});
    EXPECT_NEAR(fourthSwing.swingAngle(), -3.5, 0.1) << "and back";
    EXPECT_NEAR(first.scale(), 1, 0.01);
    // Disappearing resets angle and scale at once; the clock does not move between these calls and
    // the checks.
    fourthSwing.disappear();
    first.disappear();
    EXPECT_EQ(fourthSwing.swingAngle(), 0);
    EXPECT_EQ(first.scale(), 0);
}

TEST(KeycapEffectsTest, ADelayedStartForAKeycapThatIsGoneDoesNothing) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped(scheduler);
    // Index 2 gives a delayed start, so the start is still pending when the keycap is destroyed.
    // The callback fails the test if that start reaches it.
    auto keycap = std::make_unique<keyvarn::KeycapPopInModifier>(2, [] { FAIL() << "a gone keycap changed"; });
    keycap->appear();
    keycap.reset();
    // One second is far beyond the delay, as even index 3 starts at 0.15 s.
    scheduler.advance(platform::Duration{1});
}

TEST(KeycapEffectsTest, TheBreathingBorderPulsesBetweenItsOpacities) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped(scheduler);
    keyvarn::BreathingContainerBorder border;
    border.appear();
    EXPECT_DOUBLE_EQ(border.opacity(), 0.2);
    // Half a pulse lasts 1.4 s: the opacity rises from 0.2 to 1.0, and the next 1.4 s bring it
    // back.
    scheduler.advance(platform::Duration{1.4});
    EXPECT_NEAR(border.opacity(), 1.0, 0.02);
    scheduler.advance(platform::Duration{1.4});
    EXPECT_NEAR(border.opacity(), 0.2, 0.02);
    // Comparing rgb() leaves alpha out, so the check holds whatever the pulse's opacity is at this
    // moment.
    EXPECT_EQ(border.color(keyvarn::KeyvarnStyle::Color::cyan()).rgb(), QColor(0, 192, 232).rgb());
}

TEST(GlassButtonStyleTest, FillsBordersAndShadowsOverSchemeHoverAndPress) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler scoped(scheduler);
    struct Case {
        ColorScheme scheme;
        bool hovered;
        bool pressed;
        QColor fill;
    };
    // Press outranks hover: in both schemes the two pressed rows share one fill, whether hovered
    // or not.
    const Case cases[] = {
        {ColorScheme::dark, false, false, Paint::white(0.05)}, {ColorScheme::dark, true, false, Paint::white(0.09)},
        {ColorScheme::dark, false, true, Paint::white(0.12)},  {ColorScheme::dark, true, true, Paint::white(0.12)},
        {ColorScheme::light, false, false, Paint::black(0.04)}, {ColorScheme::light, true, false, Paint::black(0.06)},
        {ColorScheme::light, false, true, Paint::black(0.08)},  {ColorScheme::light, true, true, Paint::black(0.08)},
    };
    for (const Case& c : cases) {
        keyvarn::GlassButtonStyle style(c.scheme);
        style.setHovered(c.hovered);
        // No time has passed since setHovered, yet the full hover fill is expected. backgroundFill
        // follows the hover state directly, while hoverFill, checked below, eases towards it.
        EXPECT_EQ(style.backgroundFill(c.pressed), c.fill) << (c.scheme == ColorScheme::dark) << c.hovered << c.pressed;
        EXPECT_EQ(style.borderOverlay().has_value(), c.scheme == ColorScheme::dark) << "no border line in the light scheme";
        EXPECT_EQ(style.shadows().size(), 2u);
    }
    keyvarn::GlassButtonStyle dark(ColorScheme::dark);
    dark.setHovered(true);
    EXPECT_EQ(dark.hoverFill(), Paint::white(0.05)) << "the hover eases in";
    scheduler.advance(platform::Duration{0.2});
    EXPECT_EQ(dark.hoverFill(), Paint::white(0.09));
    dark.setHovered(false);
    EXPECT_EQ(dark.borderOverlay(), (keyvarn::GlassButtonStyle::BorderOverlay{Paint::white(0.18), Paint::white(0.06)}));
    EXPECT_EQ(keyvarn::GlassButtonStyle::scale(true), 0.97);
}

TEST(CircularIconButtonTest, ColoursByRoleAndScheme) {
    int clicks = 0;
    keyvarn::CircularIconButton primary("checkmark", true, [&] { ++clicks; });
    // This button has no click handler. Clicking it must neither fail nor add to the count, which
    // stays at the primary button's one click.
    keyvarn::CircularIconButton other("xmark", false, {});
    const auto cyan = keyvarn::KeyvarnStyle::Color::cyan();
    // The primary symbol is black in the dark scheme and white in the light one, the reverse of
    // the usual text colours, because it sits on the highlight fill.
    EXPECT_EQ(primary.symbolColor(ColorScheme::dark), Paint::black());
    EXPECT_EQ(primary.symbolColor(ColorScheme::light), Paint::white());
    EXPECT_EQ(primary.fill(ColorScheme::light, cyan), QColor(0, 192, 232));
    EXPECT_EQ(other.fill(ColorScheme::dark, cyan), Paint::white(0.12));
    EXPECT_EQ(other.symbolColor(ColorScheme::dark), Paint::white());
    EXPECT_EQ(primary.border(ColorScheme::dark), Paint::white(0.2));
    EXPECT_EQ(other.border(ColorScheme::light), Paint::black(0.08));
    primary.click();
    other.click();
    EXPECT_EQ(clicks, 1);
}

TEST(KeyvarnEnvironmentUiTest, TheNearestStyleWins) {
    platform::ui::testing::ensureWidgetApplication();
    // The page sits on the stack and owns its descendants through Qt's parent links, so the two
    // widgets made with new need no delete.
    QWidget page;
    auto* section = new QWidget(&page);
    auto* control = new QWidget(section);
    EXPECT_EQ(keyvarn::keyvarnStyle(*control), keyvarn::KeyvarnStyle::defaultStyle());
    EXPECT_EQ(keyvarn::keyvarnStyle(*control).highlightColor, keyvarn::KeyvarnStyle::Color::cyan());
    EXPECT_EQ(keyvarn::keyvarnStyle(*control).captureInProgressUserDefaultsKey, "Keyvarn.HotkeyCaptureInProgress");
    const keyvarn::KeyvarnStyle outer{{10, 20, 30, 255}, "Page.Capture"};
    keyvarn::setKeyvarnStyle(page, outer);
    EXPECT_EQ(keyvarn::keyvarnStyle(*control), outer);
    // Setting just the colour stores a complete style on the section, built from the default key.
    // The page's "Page.Capture" is not merged in, and the page keeps its own style.
    keyvarn::setKeyvarnHighlightColor(*section, {200, 0, 120, 255});
    EXPECT_EQ(keyvarn::keyvarnStyle(*control), (keyvarn::KeyvarnStyle{{200, 0, 120, 255}, "Keyvarn.HotkeyCaptureInProgress"}))
        << "the new colour and the default key";
    EXPECT_EQ(keyvarn::keyvarnStyle(page), outer);
}

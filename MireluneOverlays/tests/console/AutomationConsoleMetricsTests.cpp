/*
 * Pins the numbers behind the automation console: window sizes, font sizes, control dimensions and
 * colours, as given by plain functions and small models without showing a widget. Most tests walk
 * a table of inputs and expected results. Screens come from a helper that takes a visible frame,
 * and text is measured by a fake with a fixed width per character, so the results depend on
 * neither the display nor the installed fonts. Expected values are written out, so a changed
 * share, floor or cap has to be changed here too.
 */
#include <mireluneoverlays/ConfirmationActionLineModel.h>
#include <mireluneoverlays/console/AutomationConfirmationFontMetrics.h>
#include <mireluneoverlays/console/AutomationConsoleCapsuleButtonModel.h>
#include <mireluneoverlays/console/AutomationConsoleControlMetrics.h>
#include <mireluneoverlays/console/AutomationConsoleWindowLayout.h>

#include <keelbase/presentation/VoiceCaptureStage.h>

#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

namespace Layout = mireluneoverlays::AutomationConsoleWindowLayout;
namespace Fonts = mireluneoverlays::AutomationConfirmationFontMetrics;
namespace Controls = mireluneoverlays::AutomationConsoleControlMetrics;
using keelbase::VoiceCaptureStage;
using mireluneoverlays::AutomationConsoleCapsuleButtonModel;
using mireluneoverlays::AutomationConsoleTone;
using mireluneoverlays::AutomationConsoleWindowSizes;
using mireluneoverlays::ConfirmationActionLineModel;
using platform::Size;

// The full frame is 40 taller than the visible one, so a height taken from the wrong frame shows
// up: half of a visible 800 is 400, while half of the full 840 would be 420. The widths are equal
// and do not tell the two apart.
platform::ui::Screen screenWithVisibleFrame(double width, double height) {
    platform::ui::Screen screen;
    screen.frame = {{0, 0}, {width, height + 40}};
    screen.visibleFrame = {{0, 0}, {width, height}};
    return screen;
}

struct FrameCase {
    Size visible;
    Size compact;
    Size expanded;
    Size maximum;
};

TEST(AutomationConsoleWindowLayoutTest, ContentSizesFollowTheVisibleFrame) {
    // The rows fit fixed shares of the visible frame, held between a floor and a cap. The compact
    // width is 0.32 of the width within 360 to 440: 1280 gives 409.6, while 1440 would give 460.8
    // and stops at 440. The expanded size is 0.38 by 0.36, rounded: 1440 x 875 gives 547 x 315.
    // The maximum is half the frame, with 437.5 rounded to 438.
    const std::vector<FrameCase> cases = {
        {{1280, 800}, {409.6, 156}, {486, 288}, {640, 400}},
        {{1440, 875}, {440, 156}, {547, 315}, {720, 438}},
        {{1024, 600}, {360, 156}, {420, 260}, {512, 300}},
        {{2560, 1415}, {440, 156}, {560, 400}, {1280, 708}},
        // Small frames: the functions still give their own values, the maximum below the minimum.
        {{800, 500}, {360, 156}, {420, 260}, {400, 250}},
        {{640, 400}, {360, 156}, {420, 260}, {320, 200}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.visible.width << " x " << c.visible.height);
        const auto screen = screenWithVisibleFrame(c.visible.width, c.visible.height);
        // The compact width is not rounded, and a product such as 409.6 can differ in its last
        // bits, so it is compared with a small tolerance and the whole numbers exactly.
        EXPECT_DOUBLE_EQ(Layout::compactContentSize(screen).width, c.compact.width);
        EXPECT_EQ(Layout::compactContentSize(screen).height, c.compact.height);
        EXPECT_EQ(Layout::expandedContentSize(screen), c.expanded);
        EXPECT_EQ(Layout::maximumContentSize(screen), c.maximum);
        EXPECT_EQ(Layout::contentSize(screen, true), c.expanded);
        EXPECT_DOUBLE_EQ(Layout::contentSize(screen, false).width, c.compact.width);
    }
    EXPECT_EQ(Layout::minimumContentSize(true), (Size{420, 260}));
    EXPECT_EQ(Layout::minimumContentSize(false), (Size{360, 148}));
    EXPECT_EQ(Layout::expandedMinimumContentSize, (Size{420, 260}));
    EXPECT_EQ(Layout::compactMinimumContentSize, (Size{360, 148}));
}

struct SizesCase {
    Size visible;
    bool detailsExpanded;
    AutomationConsoleWindowSizes sizes;
};

// The maximum is lifted to the minimum on each axis by itself. At 640 x 400 half the frame is 320
// x 200: in the compact window the width rises to 360 and the height stays 200, which is above
// 148; expanded, both rise to 420 x 260.
TEST(AutomationConsoleWindowLayoutTest, WindowSizesNeverPutTheMaximumBelowTheMinimum) {
    // Stands for a screen without a usable size. NaN is unequal even to itself, so if it leaked
    // into a result the equality checks would fail; all three sizes have to fall back to the
    // minimum.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<SizesCase> cases = {
        {{1280, 800}, true, {{420, 260}, {486, 288}, {640, 400}}},
        {{1280, 800}, false, {{360, 148}, {409.6, 156}, {640, 400}}},
        {{800, 500}, true, {{420, 260}, {420, 260}, {420, 260}}},
        {{800, 500}, false, {{360, 148}, {360, 156}, {400, 250}}},
        {{640, 400}, true, {{420, 260}, {420, 260}, {420, 260}}},
        {{640, 400}, false, {{360, 148}, {360, 156}, {360, 200}}},
        {{nan, nan}, true, {{420, 260}, {420, 260}, {420, 260}}},
    };
    for (const SizesCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.visible.width << " x " << c.visible.height << (c.detailsExpanded ? " expanded" : " compact"));
        const auto sizes = Layout::windowSizes(screenWithVisibleFrame(c.visible.width, c.visible.height), c.detailsExpanded);
        EXPECT_EQ(sizes.minimum, c.sizes.minimum);
        EXPECT_DOUBLE_EQ(sizes.content.width, c.sizes.content.width);
        EXPECT_EQ(sizes.content.height, c.sizes.content.height);
        EXPECT_EQ(sizes.maximum, c.sizes.maximum);
    }
}

// Awaiting a confirmation belongs to an automation as well, yet it expects false: the chrome
// begins with the running stage and lasts through completion.
TEST(AutomationConsoleWindowLayoutTest, OnlyARunningOrCompletedAutomationUsesTheConsoleChrome) {
    const auto id = base::UUID::random();
    const auto purpose = keelbase::VoiceCapturePurpose::transcription();
    const std::vector<std::pair<VoiceCaptureStage, bool>> cases = {
        {VoiceCaptureStage::recording(id, purpose), false},
        {VoiceCaptureStage::transcribing(id, purpose), false},
        {VoiceCaptureStage::processing(id, purpose), false},
        {VoiceCaptureStage::awaitingAutomationConfirmation(id), false},
        {VoiceCaptureStage::automationRunning(id), true},
        {VoiceCaptureStage::automationCompleted(id), true},
        {VoiceCaptureStage::failed(std::nullopt, "boom"), false},
        {VoiceCaptureStage::idle(), false},
    };
    for (const auto& [stage, uses] : cases) EXPECT_EQ(mireluneoverlays::usesAutomationConsoleWindowChrome(stage), uses) << stage.value.index();
}

struct FontCase {
    double panelFontSize;
    double title, compactTitle, proposalIsland, proposalPanel, bodyIsland, bodyPanel, detailIsland, detailPanel, action;
};

TEST(AutomationConsoleMetricsTest, ConfirmationFontsKeepTheirFloors) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Above the floors a size is the panel size less a fixed amount: the compact title loses 1.5,
    // so 20 gives 18.5, while 10 would give 8.5 and the floor of 10.5 takes over. Ordered
    // comparisons with NaN are false, so the floor has to win in that case too.
    const std::vector<FontCase> cases = {
        {13, 13, 11.5, 11, 12, 10, 10.5, 9.5, 10.5, 10.5},
        {10, 11.5, 10.5, 10, 10.5, 9, 9.5, 9, 9.5, 9.5},
        {20, 20, 18.5, 18, 19, 17, 17.5, 16.5, 17.5, 17.5},
        {nan, 11.5, 10.5, 10, 10.5, 9, 9.5, 9, 9.5, 9.5},
    };
    EXPECT_EQ(Fonts::defaultPanelFontSize, 13);
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.panelFontSize);
        EXPECT_EQ(Fonts::title(c.panelFontSize), c.title);
        EXPECT_EQ(Fonts::compactTitle(c.panelFontSize), c.compactTitle);
        EXPECT_EQ(Fonts::proposalTitle(c.panelFontSize, true), c.proposalIsland);
        EXPECT_EQ(Fonts::proposalTitle(c.panelFontSize, false), c.proposalPanel);
        EXPECT_EQ(Fonts::body(c.panelFontSize, true), c.bodyIsland);
        EXPECT_EQ(Fonts::body(c.panelFontSize, false), c.bodyPanel);
        EXPECT_EQ(Fonts::detail(c.panelFontSize, true), c.detailIsland);
        EXPECT_EQ(Fonts::detail(c.panelFontSize, false), c.detailPanel);
        EXPECT_EQ(Fonts::action(c.panelFontSize), c.action);
    }
    // The flag picks the look, true for the smaller island and false for the panel, as in the font
    // functions above.
    EXPECT_EQ(Controls::height(true), 30);
    EXPECT_EQ(Controls::height(false), 34);
    EXPECT_EQ(Controls::countdownWidth(true), 59);
    EXPECT_EQ(Controls::countdownWidth(false), 66);
}

// Reserving room for a second title lets the button swap to it without changing width. At 7 points
// a character "Ok" needs 14 and "Copy" 28, so here the reserved title adds nothing and the width
// is 12 + 28 + 12 = 52.
TEST(AutomationConsoleMetricsTest, ACapsuleIsAsWideAsTheWiderOfItsTitles) {
    const platform::ui::testing::FakeTextMeasurer measurer(7);
    struct Case {
        const char* name;
        AutomationConsoleCapsuleButtonModel model;
        Size size;
    };
    const std::vector<Case> cases = {
        // 12 + 49 + 12: the reserved "Copied!" is wider than "Copy"; the height is the control's.
        {"longer reserved title", {"Copy", std::nullopt, std::nullopt, "Copied!"}, {73, 34}},
        {"shorter reserved title", {"Copy", std::nullopt, std::nullopt, "Ok"}, {52, 34}},
        {"no reserved title", {"Copy"}, {52, 34}},
        {"with an icon, island look", {"Done", "checkmark", std::nullopt, std::nullopt, true}, {10 + 9.5 + 5 + 28 + 10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.model.size(measurer), c.size);
    }
}

// The tint reaches the icon but not the text, and disabling overrides both the tint and the hover
// fill. Changing isDisabled on an existing model must show in the next tone asked for, so tones
// cannot be fixed at construction.
TEST(AutomationConsoleMetricsTest, CapsuleColoursFollowItsState) {
    const QColor red(Qt::red);
    AutomationConsoleCapsuleButtonModel panel{"Cancel", "xmark", red, std::nullopt, false, false};
    EXPECT_EQ(panel.iconTone(), AutomationConsoleTone::of(red));
    EXPECT_EQ(panel.textTone(), AutomationConsoleTone::primary(0.86));
    EXPECT_EQ(panel.fillTone(false), AutomationConsoleTone::primary(0.08));
    EXPECT_EQ(panel.fillTone(true), AutomationConsoleTone::primary(0.12));
    panel.isDisabled = true;
    EXPECT_EQ(panel.iconTone(), AutomationConsoleTone::secondary(0.55));
    EXPECT_EQ(panel.fillTone(false), panel.fillTone(true));
    AutomationConsoleCapsuleButtonModel island{"Cancel", "xmark", red, std::nullopt, true, true};
    EXPECT_EQ(island.iconTone(), AutomationConsoleTone::white(0.42));
    EXPECT_EQ(island.fillTone(true), AutomationConsoleTone::white(0.08));
    island.isDisabled = false;
    EXPECT_EQ(island.textTone(), AutomationConsoleTone::white(0.92));
    EXPECT_EQ(island.fillTone(true), AutomationConsoleTone::white(0.2));
}

TEST(AutomationConsoleMetricsTest, AnActionLineKeepsItsNaturalWidth) {
    const platform::ui::testing::FakeTextMeasurer measurer(7);
    const ConfirmationActionLineModel line{"hand.tap.fill", "Press the centre button to run this long automation", 10.5};
    // Icon, spacing and every character of the text, however long, plus the padding.
    EXPECT_EQ(line.size(measurer), (Size{6 + 10.5 + 6 + 7 * 51 + 6, 4 + 14 + 4}));
    EXPECT_EQ(ConfirmationActionLineModel::borderOpacity(true), 0.85);
    EXPECT_EQ(ConfirmationActionLineModel::borderOpacity(false), 0);
}

}  // namespace

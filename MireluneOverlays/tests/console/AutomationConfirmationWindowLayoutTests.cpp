/*
 * Checks the size arithmetic of the confirmation panel against plain numbers, without showing a
 * window. Where text width matters, a fake measurer supplies fixed answers, so the expected sizes
 * do not depend on installed fonts. The first two tests mostly pin the card's own width and
 * height. The last goes through contentSize, where the panel's 48 of extra width and the limits of
 * the screen come on top of the card's own size.
 */
#include <mireluneoverlays/console/AutomationConfirmationWindowLayout.h>

#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
namespace confirmationLayout = AutomationConfirmationWindowLayout;

// The full frame is 40 taller than the visible area, so a layout that measured the wrong one would
// miss the expected heights: a visible height of 400 must give 400 − 96 = 304, while the frame's
// 440 would give 344.
platform::ui::Screen confirmationScreen(double visibleWidth, double visibleHeight) {
    return {{{0, 0}, {visibleWidth, visibleHeight + 40}}, {{0, 0}, {visibleWidth, visibleHeight}}};
}

VoiceCaptureOverlayStrings hints(const std::string& confirm, const std::string& cancel) {
    VoiceCaptureOverlayStrings strings = VoiceCaptureOverlayStrings::empty();
    strings.confirmCenterButtonHint = confirm;
    strings.cancelBackButtonHint = cancel;
    return strings;
}

// The widths of the two hints are not added up: two hints of 150 would already pass the floor of
// 260, yet that case stays at 260. On the narrowest screen, 300 − 96 = 204 loses to the floor of
// 260 + 3 × 8 = 284.
TEST(AutomationConfirmationWindowLayoutTest, CardWidthBetweenItsFloorAndItsCaps) {
    platform::ui::testing::FakeTextMeasurer measurer;
    measurer.setWidth("short", 150);
    measurer.setWidth("long", 2000);
    struct Case {
        const char* hint;
        double panelFontSize;
        double visibleWidth;
        double cardWidth;
    };
    const Case cases[] = {
        {"short", 13, 1920, 260},       // 150 + 34 + 28 is under the floor
        {"short", 10, 1920, 260},       // smaller fonts never shrink the floor
        {"long", 13, 1920, 560},        // held at 560
        {"long", 16, 1920, 560 + 36},   // 12 points more per point of font above 13
        {"long", 13, 500, 500 - 96},    // a narrow screen holds it at its visible width − 96
        {"long", 16, 300, 260 + 24},    // but never below the floor, 260 + 8 per point
    };
    for (const Case& c : cases) {
        const auto screen = confirmationScreen(c.visibleWidth, 1000);
        EXPECT_EQ(confirmationLayout::standardCardWidth(hints(c.hint, "short"), c.panelFontSize, screen), c.cardWidth) << c.hint << " " << c.panelFontSize;
    }
    EXPECT_EQ(confirmationLayout::contentSize(std::nullopt, hints("short", "short"), 13, confirmationScreen(1920, 1000)).width, 308);
    EXPECT_EQ(confirmationLayout::actionLineWidth("short", confirmationLayout::actionLineFont(13)), 150 + 34);
}

TEST(AutomationConfirmationWindowLayoutTest, CardHeightByWhatTheSummaryHolds) {
    const keelbase::AutomationScriptProposal withScript{"Title", "run", std::string("echo")};
    const keelbase::AutomationScriptProposal commandOnly{"Title", "run", std::nullopt};
    struct Case {
        const char* name;
        std::optional<VoiceCaptureOverlayAutomationSummary> summary;
        double panelFontSize;
        double height;
    };
    // Three more points of font raise the bare card by 30, from 272 to 302. With script and
    // warning in place, the provider adds 18, from 344 to 362.
    const Case cases[] = {
        {"no summary", std::nullopt, 13, 272},
        {"no summary, larger font", std::nullopt, 16, 302},
        {"script, provider and warning", VoiceCaptureOverlayAutomationSummary{"", withScript, "m", std::string("p"), std::string("w")}, 13, 362},
        {"script and warning", VoiceCaptureOverlayAutomationSummary{"", withScript, "m", std::nullopt, std::string("w")}, 13, 344},
        {"command only, provider", VoiceCaptureOverlayAutomationSummary{"", commandOnly, std::nullopt, std::string("p"), std::nullopt}, 13, 300},
        {"no proposal, no provider: the floor", VoiceCaptureOverlayAutomationSummary{"", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, 13, 272},
    };
    for (const Case& c : cases) EXPECT_EQ(confirmationLayout::cardHeight(c.summary, c.panelFontSize), c.height) << c.name;
}

TEST(AutomationConfirmationWindowLayoutTest, AShortOrNarrowScreenCutsThePanelWithinItsFloors) {
    platform::ui::testing::FakeTextMeasurer measurer;
    measurer.setWidth("long", 2000);
    const VoiceCaptureOverlayAutomationSummary full{"", keelbase::AutomationScriptProposal{"T", "c", std::string("s")}, "m",
                                                     std::string("p"), std::string("w")};
    struct Case {
        double visibleWidth, visibleHeight;
        platform::Size expected;
    };
    // The height gives way before the width does: 362 fits a screen of 1000, a screen of 400
    // leaves 304, and at 300 the remaining 204 is under the floor of 240, which wins.
    const Case cases[] = {
        {1920, 1000, {560 + 48, 362}},
        {1920, 400, {608, 400 - 96}},
        {1920, 300, {608, 240}},
        {300, 1000, {280, 362}},  // the width floor of 280 over the card's 260 + 48 cap
    };
    for (const Case& c : cases)
        EXPECT_EQ(confirmationLayout::contentSize(full, hints("long", "x"), 13, confirmationScreen(c.visibleWidth, c.visibleHeight)), c.expected)
            << c.visibleWidth << " × " << c.visibleHeight;
}

}  // namespace

/*
 * Drives the result panel against a fake window and a hand-advanced clock, so frames, input
 * regions and timing can be checked without a real desktop. The panel takes its style and result
 * from the model, works out a size and place, and writes frames to the window port, whose record
 * the tests read back. On a hidden window a refresh applies at once; on a visible one, refreshes
 * gather into a later pass, and the first such pass animates and marks the panel as appeared. A
 * left drag ends automatic placement.
 */
#include "ResultOverlayTestValues.h"

#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>
#include <mireluneoverlays/TranscriptionResultOverlayPanel.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mireluneoverlays;
using namespace mireluneoverlays::testing;
using platform::Duration;
using platform::Rect;
using platform::Size;
using platform::ui::WindowEvent;
using platform::ui::testing::FakeWindowPort;

class TranscriptionResultOverlayPanelTest : public ::testing::Test {
protected:
    // On a second call the new panel is built before the old one is destroyed, and both use the
    // same window port. References from an earlier call are dangling afterwards.
    TranscriptionResultOverlayPanel& panel(platform::ui::Screen screen = plainScreen(), QWidget* root = nullptr) {
        panel_ = std::make_unique<TranscriptionResultOverlayPanel>(root, &model, std::move(screen), windowPort);
        return *panel_;
    }
    // The dashboard's order: size while hidden, place, show, refresh again.
    void synchronise() {
        panel_->refreshLayout();
        panel_->positionOnTargetScreen(false);
        window.orderFrontRegardless();
        panel_->refreshLayout();
    }
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }

    platform::testing::ManualScheduler scheduler;
    // Declared after the scheduler it refers to, so it is also torn down before it.
    platform::testing::ScopedSharedScheduler shared{scheduler};
    platform::ui::testing::FakeTextMeasurer measurer{7, 1};
    VoiceCaptureOverlayModel model;
    std::shared_ptr<FakeWindowPort> windowPort = std::make_shared<FakeWindowPort>();
    FakeWindowPort& window = *windowPort;
    // Declared last so that it is destroyed first, while the model, the scheduler and the window
    // port still exist.
    std::unique_ptr<TranscriptionResultOverlayPanel> panel_;
};

TEST_F(TranscriptionResultOverlayPanelTest, AStatusLevelWindowThatNeverTakesTheKeyboard) {
    panel();
    EXPECT_EQ(window.level(), platform::ui::statusWindowLevel);
    EXPECT_FALSE(window.takesKeyboardOnClick());
    EXPECT_TRUE(window.movableByBackground());
    // Without a result the card is 360 × 160, and a shadow margin of 24 on each side makes the
    // window 408 × 208.
    EXPECT_EQ(window.frame().size, (Size{408, 208}));
    // Clicks reach the card inside its shadow margin only.
    EXPECT_EQ(window.inputRegion(), (std::vector<Rect>{{{24, 24}, {360, 160}}}));
}

TEST_F(TranscriptionResultOverlayPanelTest, PlacementByStyle) {
    struct Case {
        const char* name;
        std::string style;
        bool hasResult;
        platform::ui::Screen screen;
        Rect expected;
    };
    platform::ui::Screen tallNarrow{{{0, 0}, {600, 1025}}, {{0, 0}, {600, 1000}}, 0, {}, {}, 1};
    platform::ui::Screen offset{{{1440, 0}, {1000, 800}}, {{1440, 40}, {1000, 735}}, 0, {}, {}, 1};
    // Centring uses the visible area: on the offset screen x is 1440 + (1000 − 408) / 2 = 1736 and
    // y is 40 + 20 = 60. On the 500-wide screen centring 528 would give x = −14, so the left
    // margin of 24 is used. The island measures from the full screen height, 900 − 208 = 692, not
    // from the visible top at 875.
    const Case cases[] = {
        {"no result in siri: 20 above the bottom, centred", "siri", false, plainScreen(), {{516, 20}, {408, 208}}},
        {"bottom", "bottom", false, offset, {{1736, 60}, {408, 208}}},
        {"TOP does not parse and places as siri", "TOP", false, plainScreen(), {{516, 20}, {408, 208}}},
        // A result 300 high: 5 lines of 31 points.
        {"top: 52 below the visible top", "top", true, tallNarrow, {{36, 648}, {528, 300}}},
        {"a panel wider than the room starts at the left margin", "siri", true, plainScreen(500, 900), {{24, 20}, {528, 300}}},
        {"the island hangs from the screen's very top", "dynamicIsland", false, plainScreen(), {{516, 692}, {408, 208}}},
    };
    // Takes over from the fixture's measurer for this test. A line is 13 × 2.38 = 30.94, rounded
    // up to 31, so five lines and 3 of slack give 158, and 48 + 34 + 158 + 60 = 300.
    platform::ui::testing::FakeTextMeasurer tall{7, 2.38};
    tall.setWidth("five lines", 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.set_overlayStyle(c.style);
        model.set_transcriptionResultPresentation(c.hasResult ? std::optional(textResult("five lines")) : std::nullopt);
        panel(c.screen).positionOnTargetScreen(false);
        EXPECT_EQ(window.frame(), c.expected);
    }
}

TEST_F(TranscriptionResultOverlayPanelTest, TheIslandSizesFromTheNotchAndFillsItsPanelWithClicks) {
    model.set_overlayStyle("dynamicIsland");
    model.set_transcriptionResultPresentation(optionsResult({"a", "b"}));
    panel().refreshLayout();
    EXPECT_EQ(window.frame().size, (Size{420, 304}));
    // With no region set, clicks are not confined to a card inside a margin as they are in the
    // regular style.
    EXPECT_EQ(window.inputRegion(), std::nullopt);
    panel_->positionOnTargetScreen(false);
    EXPECT_EQ(window.frame().maxY(), 900);
}

TEST_F(TranscriptionResultOverlayPanelTest, VisibleRefreshesCoalesceAndOnlyTheFirstPassAnimates) {
    model.set_transcriptionResultPresentation(textResult("hello"));
    panel();
    synchronise();
    // Hidden, the first refresh applied the size at once; visible, the second waits.
    const auto before = window.frameChanges().size();
    advance(0.015);
    EXPECT_EQ(window.frameChanges().size(), before);
    // 17 ms after the refresh the pass has run; at 15 ms it had not.
    advance(0.002);
    ASSERT_EQ(window.frameChanges().size(), before + 1);
    EXPECT_EQ(window.frameChanges().back(), (FakeWindowPort::FrameChange{{{456, 20}, {528, 188}}, true, 0.28}));
    EXPECT_TRUE(panel_->hasAppeared());

    model.set_transcriptionResultPresentation(textResult(std::string(400, 'x')));
    // Three requests spread over 15 ms must still end in a single frame change, which the count of
    // before + 2 confirms.
    for (int i = 0; i < 3; ++i) {
        panel_->refreshLayout();
        advance(0.005);
    }
    advance(0.02);
    ASSERT_EQ(window.frameChanges().size(), before + 2);
    EXPECT_FALSE(window.frameChanges().back().animated);
    // 2800 points of text on four lines of a 760-point column.
    EXPECT_EQ(window.frameChanges().back().frame.size, (Size{848, 48 + 34 + 4 * 13 + 3 + 60}));
}

TEST_F(TranscriptionResultOverlayPanelTest, APassDueAfterThePanelWentAwayOrWasHiddenDoesNothing) {
    model.set_transcriptionResultPresentation(textResult("hello"));
    panel();
    synchronise();
    // Hiding the window while the pass from synchronise is still pending must leave both the frame
    // and the appeared flag untouched.
    window.orderOut();
    const auto before = window.frameChanges().size();
    advance(0.05);
    EXPECT_EQ(window.frameChanges().size(), before);
    EXPECT_FALSE(panel_->hasAppeared());
    window.orderFrontRegardless();
    panel_->refreshLayout();
    // The panel is destroyed with a pass still queued, so the scheduled work must not reach into
    // the dead object when the clock moves on.
    panel_.reset();
    advance(0.05);
    EXPECT_EQ(window.frameChanges().size(), before);
}

TEST_F(TranscriptionResultOverlayPanelTest, AnyLeftDragStopsPlacementForGood) {
    model.set_transcriptionResultPresentation(textResult("hello"));
    panel();
    synchronise();
    advance(0.02);
    // A release without a drag is an ordinary click and must not count as moving the panel.
    window.deliver({WindowEvent::Kind::leftRelease, {600, 100}});
    EXPECT_FALSE(panel_->hasUserDragged());
    window.deliver({WindowEvent::Kind::leftDrag, {600, 100}});
    EXPECT_TRUE(panel_->hasUserDragged());
    window.setFrame({{100, 300}, window.frame().size});
    // The change to "top" would normally move the panel, so an unchanged origin shows that both
    // the direct placement and the delayed pass respect the drag.
    model.set_overlayStyle("top");
    panel_->positionOnTargetScreen(true);
    panel_->refreshLayout();
    advance(0.05);
    EXPECT_EQ(window.frame().origin, (platform::Point{100, 300}));
}

TEST_F(TranscriptionResultOverlayPanelTest, WithoutItsModelThePanelIsSizedForNoResult) {
    auto owned = std::make_unique<VoiceCaptureOverlayModel>();
    owned->set_overlayStyle("top");
    owned->set_transcriptionResultPresentation(textResult("hello"));
    TranscriptionResultOverlayPanel orphan(nullptr, owned.get(), plainScreen(), windowPort);
    // The model dies before the panel, which has to notice this instead of reading it. The style
    // is lost with it: "top" would have given y = 875 − 52 − 208 = 615, but the panel lands at 20
    // as for siri.
    owned.reset();
    orphan.refreshLayout();
    orphan.positionOnTargetScreen(false);
    EXPECT_EQ(window.frame(), (Rect{{516, 20}, {408, 208}}));
}

TEST(TranscriptionResultOverlayPanelUiTest, TheFirstVisiblePassFadesTheCardInOnce) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    VoiceCaptureOverlayModel model;
    model.set_transcriptionResultPresentation(textResult("hello"));
    auto windowPort = std::make_shared<FakeWindowPort>();
    FakeWindowPort& window = *windowPort;
    auto root = std::make_unique<QWidget>();
    TranscriptionResultOverlayPanel panel(root.get(), &model, plainScreen(), windowPort);
    EXPECT_EQ(window.hosted(), root.get());
    EXPECT_EQ(panel.contentOpacity(), 0);
    window.orderFrontRegardless();
    panel.refreshLayout();
    // This runs the delayed pass that starts the fade, so the card is still mostly transparent
    // here; the next 0.2 seconds complete it.
    scheduler.advance(Duration(0.016));
    EXPECT_LT(panel.contentOpacity(), 0.5);
    scheduler.advance(Duration(0.2));
    EXPECT_EQ(panel.contentOpacity(), 1);
    // A later pass must not restart the fade, so the opacity stays at 1 after it has run.
    panel.refreshLayout();
    scheduler.advance(Duration(0.02));
    EXPECT_EQ(panel.contentOpacity(), 1);
}

}  // namespace

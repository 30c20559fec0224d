/*
 * Checks the text bubble above the Siri orb: what it shows, where it sits, and how it enters,
 * resizes, follows the orb and hides. The panel works on a fake window that records its frame
 * changes and on a hand-advanced clock, so steps of a few milliseconds can be told apart. The
 * usual course is refreshLayout() with the model and an anchor, 180 ms until the entrance, then a
 * reported content size that replaces the predicted one. The anchor is shared with the panel: a
 * test moves the orb by writing to it and refreshing again.
 */
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureSiriTextOverlayPanel.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/FakeWindowPort.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace mireluneoverlays;
using platform::Duration;
using platform::Rect;
using platform::Size;
using platform::ui::testing::FakeWindowPort;

// The place can be written after the panel has the anchor, which is how tests move the orb.
struct FixedAnchor final : OverlayAnchor {
    Rect place;
    explicit FixedAnchor(Rect place) : place(place) {}
    Rect frame() const override { return place; }
};

class VoiceCaptureSiriTextOverlayPanelTest : public ::testing::Test {
protected:
    // The baseline is a case that shows a bubble: listening, with live text and the default style,
    // which counts as siri.
    VoiceCaptureSiriTextOverlayPanelTest() {
        model.set_presentation(VoiceCaptureOverlayPresentation{VoiceCaptureOverlayPhase::listening, 0.3f, std::nullopt, std::nullopt,
                                                               std::nullopt, true});
        model.set_partialText(std::string("hello world"));
    }
    // The override is not part of the fixture and would outlast it. Clearing it here works even
    // when a failed assertion ends a test early.
    ~VoiceCaptureSiriTextOverlayPanelTest() override { platform::ui::setReduceMotionOverride(std::nullopt); }

    // The visible frame starts at 0, 0, so a margin of 8 shows up directly as a coordinate of 8.
    static platform::ui::Screen screen(double scale = 2) { return {{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}, 0, {}, {}, scale}; }

    void advance(double seconds) { scheduler.advance(Duration(seconds)); }
    // Refreshes, lets the entrance run and reports the measured size, as the root view does.
    void show(Size measured = {200, 60}) {
        panel.refreshLayout(model, anchor);
        // Just past the 180 ms before the entrance. The second wait covers the 16 ms debounce of
        // the size report and the window animations, so callers start from a bubble at rest.
        advance(0.181);
        panel.scheduleContentSizeDidChange(measured);
        advance(0.3);
    }
    // Uses the panel's own placement, so tests built on it check timing and targets; the placement
    // itself is checked against literal frames in PlacesTheBubbleAboveTheOrbInsideTheScreen.
    Rect expectedFrame(Size size) const { return panel.frame(anchor->frame(), size); }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    platform::ui::testing::FakeTextMeasurer measurer{7};
    VoiceCaptureOverlayModel model;
    FakeWindowPort window;
    // Declared after the window it draws through and after the shared scheduler, so it is
    // destroyed before both.
    VoiceCaptureSiriTextOverlayPanel panel{screen(), window};
    std::shared_ptr<FixedAnchor> anchor = std::make_shared<FixedAnchor>(Rect{{600, 40}, {193, 193}});
};

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, DerivesWhatTheBubbleShows) {
    const base::UUID request = base::UUID::random();
    struct Case {
        const char* name;
        std::function<void(VoiceCaptureOverlayModel&)> change;
        bool shows;
    };
    const Case cases[] = {
        {"live text", [](VoiceCaptureOverlayModel&) {}, true},
        {"the island style", [](VoiceCaptureOverlayModel& m) { m.set_overlayStyle("dynamicIsland"); }, false},
        {"the top style", [](VoiceCaptureOverlayModel& m) { m.set_overlayStyle("top"); }, false},
        {"an unknown style reads as siri", [](VoiceCaptureOverlayModel& m) { m.set_overlayStyle("Fancy"); }, true},
        {"a running automation", [&](VoiceCaptureOverlayModel& m) { m.set_stage(keelbase::VoiceCaptureStage::automationRunning(request)); }, false},
        {"a completed automation", [&](VoiceCaptureOverlayModel& m) { m.set_stage(keelbase::VoiceCaptureStage::automationCompleted(request)); }, false},
        {"no capture presentation", [](VoiceCaptureOverlayModel& m) { m.set_presentation(std::nullopt); }, false},
        {"the armed phase", [](VoiceCaptureOverlayModel& m) { m.set_presentation(VoiceCaptureOverlayPresentation{VoiceCaptureOverlayPhase::armed}); }, false},
        {"white space only", [](VoiceCaptureOverlayModel& m) { m.set_partialText(std::string("  \n")); m.set_microphoneName(std::string(" ")); }, false},
        {"a microphone name alone", [](VoiceCaptureOverlayModel& m) { m.set_partialText(std::nullopt); m.set_microphoneName(std::string("USB")); }, true},
    };
    for (const Case& c : cases) {
        // Each case changes a new model that carries over only the presentation and the live text,
        // so no change leaks into the next row.
        VoiceCaptureOverlayModel copy;
        copy.set_presentation(model.presentation());
        copy.set_partialText(model.partialText());
        c.change(copy);
        EXPECT_EQ(VoiceCaptureSiriTextOverlayPanel::presentation(copy, screen()).has_value(), c.shows) << c.name;
    }
    const auto shown = VoiceCaptureSiriTextOverlayPanel::presentation(model, screen());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->transcriptionMaxWidth, 420);
    EXPECT_EQ(shown->liveTranscriptionText, "hello world");
}

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, PlacesTheBubbleAboveTheOrbInsideTheScreen) {
    struct Case {
        const char* name;
        Rect orb;
        Size size;
        Rect expected;
    };
    // The bubble is centred on the orb, and its lower edge lies 92 above the orb's centre: x = 600
    // + 96.5 - 100 = 596.5, y = 40 + 96.5 + 92 = 228.5. The left, right and bottom edges then
    // clamp with a margin of 8; for the second row x would be -53.5 and becomes 8. The top has no
    // clamp, so the last row lies above the screen.
    const Case cases[] = {
        {"centred above", {{600, 40}, {193, 193}}, {200, 60}, {{596.5, 40 + 96.5 + 92}, {200, 60}}},
        {"kept off the left edge", {{-50, 300}, {193, 193}}, {200, 60}, {{8, 300 + 96.5 + 92}, {200, 60}}},
        {"kept off the right edge", {{1450, 300}, {193, 193}}, {200, 60}, {{1512 - 200 - 8, 300 + 96.5 + 92}, {200, 60}}},
        {"never below the bottom margin", {{600, -400}, {193, 193}}, {200, 60}, {{596.5, 8}, {200, 60}}},
        {"no limit at the top", {{600, 2000}, {193, 193}}, {200, 60}, {{596.5, 2000 + 96.5 + 92}, {200, 60}}},
    };
    for (const Case& c : cases) EXPECT_EQ(panel.frame(c.orb, c.size), c.expected) << c.name;
    // A visible frame narrower than the bubble plus 16: the right-hand limit wins.
    platform::ui::Screen narrow = screen();
    // The two limits contradict each other here: at least 8 on the left, at most 150 - 200 - 8 =
    // -58 on the right. The right one is applied last, so x is negative.
    narrow.visibleFrame = {{0, 0}, {150, 950}};
    FakeWindowPort other;
    const VoiceCaptureSiriTextOverlayPanel narrowPanel(narrow, other);
    EXPECT_EQ(narrowPanel.frame({{0, 0}, {193, 193}}, {200, 60}).origin.x, 150 - 200 - 8);
}

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, EntersAfter180MillisecondsFrom12PointsBelow) {
    panel.refreshLayout(model, anchor);
    // Nothing has been measured yet, so the entrance uses the size the panel predicts for this
    // presentation.
    const Size predicted = panel.fallbackSize(*VoiceCaptureSiriTextOverlayPanel::presentation(model, screen()));
    const Rect target = expectedFrame(predicted);
    // The window is on screen at once but fully transparent; the state turns visible only when the
    // 180 ms are over.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.alpha(), 0);
    EXPECT_EQ(window.frame(), (Rect{{target.origin.x, target.origin.y - 12}, predicted}));
    EXPECT_EQ(panel.state().entryScale(), 0.88);
    EXPECT_FALSE(panel.state().isVisible());
    ASSERT_TRUE(panel.state().presentation());

    advance(0.179);
    EXPECT_FALSE(panel.state().isVisible());
    advance(0.002);
    EXPECT_TRUE(panel.state().isVisible());
    EXPECT_EQ(panel.state().entryScale(), 1);
    EXPECT_EQ(window.targetAlpha(), 1);
    // Time for the fade and the 12 point rise to finish.
    advance(0.25);
    EXPECT_EQ(window.frame(), target);
    EXPECT_EQ(window.alpha(), 1);

    // Without live text the entrance starts at the target itself.
    FakeWindowPort quiet;
    // A second panel with its own window, so the finished entrance of the first cannot affect the
    // result.
    VoiceCaptureSiriTextOverlayPanel names(screen(), quiet);
    model.set_partialText(std::nullopt);
    model.set_microphoneName(std::string("USB"));
    names.refreshLayout(model, anchor);
    EXPECT_EQ(quiet.frame(), names.frame(anchor->frame(), quiet.frame().size));
}

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, ARefreshDuringTheEntranceMovesItsTargetButKeepsItsContent) {
    panel.refreshLayout(model, anchor);
    const auto first = panel.state().presentation();
    model.set_partialText(std::string("hello world again"));
    anchor->place.origin.x += 40;
    // The entrance is still pending. The refresh may move where it ends, but the text on show
    // stays the one it began with.
    panel.refreshLayout(model, anchor);
    EXPECT_EQ(panel.state().presentation(), first);
    // The first step starts the entrance, the second lets its animation run to the new target.
    advance(0.181);
    advance(0.25);
    // Compared at the window's own size, so the check depends only on the orb's new position.
    EXPECT_EQ(window.frame().origin.x, expectedFrame(window.frame().size).origin.x);
    // The first refresh after the entrance applies the newer text.
    panel.refreshLayout(model, anchor);
    advance(0.003);
    EXPECT_EQ(panel.state().presentation()->liveTranscriptionText, "hello world again");
}

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, ResizesAtOnceWithLiveTextAndOver120MillisecondsWithout) {
    show({200, 60});
    EXPECT_EQ(window.frame(), expectedFrame({200, 60}));
    // Counting frame changes shows whether the window was touched at all, which comparing frames
    // alone would miss.
    const auto before = window.frameChanges().size();
    panel.scheduleContentSizeDidChange({240, 80});
    advance(0.015);
    EXPECT_EQ(window.frameChanges().size(), before);  // reports are debounced by 16 ms
    advance(0.002);
    ASSERT_EQ(window.frameChanges().size(), before + 1);
    EXPECT_FALSE(window.frameChanges().back().animated);
    EXPECT_EQ(window.frame(), expectedFrame({240, 80}));
    // An equal report, or a zero one, changes nothing.
    panel.scheduleContentSizeDidChange({240, 80});
    // Sent inside the same debounce period as the equal report; neither may lead to a frame
    // change.
    panel.scheduleContentSizeDidChange({0, 0});
    advance(0.05);
    EXPECT_EQ(window.frameChanges().size(), before + 1);

    FakeWindowPort quiet;
    VoiceCaptureSiriTextOverlayPanel names(screen(), quiet);
    model.set_partialText(std::nullopt);
    model.set_microphoneName(std::string("USB"));
    names.refreshLayout(model, anchor);
    advance(0.181);
    // The first report only settles the size after the entrance. The second, from 180 to 220 wide,
    // is the resize whose animation is checked.
    names.scheduleContentSizeDidChange({180, 46});
    advance(0.3);
    names.scheduleContentSizeDidChange({220, 46});
    advance(0.017);
    ASSERT_FALSE(quiet.frameChanges().empty());
    EXPECT_TRUE(quiet.frameChanges().back().animated);
    EXPECT_DOUBLE_EQ(quiet.frameChanges().back().duration, 0.12);
}

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, FollowsAMovedOrbInEightMillisecondStepsOnDevicePixels) {
    // Steps land on device pixels: half points at scale 2. A scale below 1 counts as 1, so at 0.5
    // the steps land on whole points.
    for (const double scale : {2.0, 0.5}) {
        FakeWindowPort moving;
        VoiceCaptureSiriTextOverlayPanel bubble(screen(scale), moving);
        auto orb = std::make_shared<FixedAnchor>(Rect{{600, 40}, {193, 193}});
        bubble.refreshLayout(model, orb);
        advance(0.181);
        bubble.scheduleContentSizeDidChange({200, 60});
        advance(0.3);
        const auto before = moving.frameChanges().size();
        // 33.3 is not a multiple of half a point, so steps that were not rounded would be likely
        // to miss the grid.
        orb->place.origin.x += 33.3;
        bubble.refreshLayout(model, orb);  // the same presentation: a re-anchor
        // 7.9 ms and then 8.1 ms after the refresh: the first step is due at 8 ms and must be the
        // only one so far.
        advance(0.0079);
        EXPECT_EQ(moving.frameChanges().size(), before);
        advance(0.0002);
        ASSERT_EQ(moving.frameChanges().size(), before + 1) << scale;
        const double pixels = moving.frameChanges().back().frame.origin.x * std::max(scale, 1.0);
        EXPECT_DOUBLE_EQ(pixels, std::round(pixels)) << scale;
        advance(0.25);
        EXPECT_EQ(moving.frame(), bubble.frame(orb->frame(), {200, 60})) << scale;
        // 0.25 s has room for about 31 steps of 8 ms. Asking for 20 proves gradual movement
        // without fixing the exact number.
        EXPECT_GE(moving.frameChanges().size(), before + 20) << scale;
    }
}

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, JumpsToAMovedOrbUnderReduceMotion) {
    show();
    // Set after the entrance, so only the move is affected. The clock does not advance after the
    // refresh: the window must reach its target within the call.
    platform::ui::setReduceMotionOverride(true);
    anchor->place.origin.x += 50;
    panel.refreshLayout(model, anchor);
    EXPECT_EQ(window.frame(), expectedFrame({200, 60}));
}

TEST_F(VoiceCaptureSiriTextOverlayPanelTest, HidesFadingOrAtOnce) {
    show();
    // The state turns hidden at once, while the window stays on screen for the 180 ms fade. The
    // presentation is cleared only at the end, so the text does not vanish before the bubble.
    panel.hideWithAnimation();
    EXPECT_FALSE(panel.state().isVisible());
    EXPECT_EQ(window.targetAlpha(), 0);
    advance(0.179);
    EXPECT_TRUE(window.isVisible());
    advance(0.002);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(panel.state().presentation());

    // While nothing shows it resets at once.
    panel.hideWithAnimation();
    EXPECT_FALSE(window.isVisible());

    // At once, during an entrance; a later refresh starts from scratch.
    panel.refreshLayout(model, anchor);
    panel.hideImmediately();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.alpha(), 0);
    // Past the 180 ms of the entrance that was pending; it must have been cancelled, or the bubble
    // would turn visible here.
    advance(0.3);
    EXPECT_FALSE(panel.state().isVisible());
    panel.refreshLayout(model, anchor);
    EXPECT_TRUE(window.isVisible());
    advance(0.181);
    EXPECT_TRUE(panel.state().isVisible());
}

// An equal presentation normally only re-anchors the bubble, which here would let the fade finish
// and leave nothing on screen. After a hide it must start a new entrance instead, from alpha 0.
TEST_F(VoiceCaptureSiriTextOverlayPanelTest, TheSamePresentationSoonAfterAHideShowsTheBubbleAgain) {
    show();
    panel.hideWithAnimation();
    advance(0.1);
    panel.refreshLayout(model, anchor);  // a stage flicker: the same presentation
    EXPECT_EQ(window.alpha(), 0);
    // The old fade would have ended 80 ms after the refresh. The window and its text still being
    // there afterwards shows that its clean-up no longer ran.
    advance(0.181);
    advance(0.25);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(panel.state().isVisible());
    EXPECT_EQ(window.alpha(), 1);
    ASSERT_TRUE(panel.state().presentation());
    EXPECT_EQ(panel.state().presentation()->liveTranscriptionText, "hello world");
}

// Neither the content nor the orb has changed, so the refresh must not touch the window or restart
// the entrance.
TEST_F(VoiceCaptureSiriTextOverlayPanelTest, TwoEqualRefreshesOnlyReanchor) {
    show();
    const auto before = window.frameChanges().size();
    panel.refreshLayout(model, anchor);
    advance(0.1);
    EXPECT_EQ(window.frameChanges().size(), before);  // already where it belongs
    EXPECT_TRUE(panel.state().isVisible());
}

}  // namespace

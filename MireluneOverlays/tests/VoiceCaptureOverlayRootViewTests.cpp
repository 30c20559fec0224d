/*
 * Drives the root view through its model and a hand-advanced clock, and checks when the overlay
 * appears, changes content and goes away. Tests set model properties, move time to just before a
 * threshold and then just past it, and read the view after each step. The fixture's callbacks
 * record the side effects: layout requests, requests to hide the panels, and visibility changes
 * with their animations. A show becomes visible only when the scheduler next runs, so tests
 * advance the clock, if only by 0, before they expect visibility.
 */
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/VoiceCaptureOverlayRootView.h>

#include <platform/testing/ManualScheduler.h>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using platform::ui::Animation;

// One id shared by the tests, so stages set one after another belong to the same capture request.
const base::UUID rootRequest = base::UUID::random();
VoiceCaptureStage rootRecording() { return VoiceCaptureStage::recording(rootRequest, VoiceCapturePurpose::transcription()); }

class VoiceCaptureOverlayRootViewTest : public ::testing::Test {
protected:
    VoiceCaptureOverlayRootViewTest() {
        model.set_hideOverlayPanels([this] { ++hides; });
        root.setVisibilityListener([this](bool visible, const Animation& animation) { changes.push_back({visible, animation}); });
    }
    void advance(double seconds) { scheduler.advance(platform::Duration(seconds)); }
    // The capturing flag and the stage go in before shouldShow, so the show finds both in place. A
    // recording stage with capturing false is what the Siri style treats as armed.
    void showRecording(bool capturing) {
        model.set_isSonatraCapturing(capturing);
        model.set_stage(rootRecording());
        model.set_shouldShow(true);
    }

    struct Change {
        bool visible;
        Animation animation;
    };
    // Declaration order matters: the scheduler is registered as the shared one before the view
    // exists, and the view comes last because it refers to the model and its callback to layouts.
    // Destruction runs in reverse, so the view goes first.
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    VoiceCaptureOverlayModel model;
    int layouts = 0;
    int hides = 0;
    std::vector<Change> changes;
    VoiceCaptureOverlayRootView root{model, platform::ui::Screen{{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}}, [this] { ++layouts; }};
};

TEST_F(VoiceCaptureOverlayRootViewTest, OtherStylesSpringInFadeOutAndClearAt150Milliseconds) {
    model.set_overlayStyle("top");
    model.set_resultSummary(std::string("ignored while hidden"));
    EXPECT_EQ(layouts, 0);
    showRecording(true);
    EXPECT_EQ(layouts, 1);
    // The layout request arrives inside the setter, but visibility waits for the next scheduler
    // run.
    EXPECT_FALSE(root.isVisible());
    advance(0);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].visible);
    EXPECT_EQ(changes[0].animation, Animation::spring(0.18, 0.82));
    EXPECT_EQ(root.contentInputs().resultSummary, "ignored while hidden");  // taken afresh at the show
    EXPECT_TRUE(root.activeSiriOrbVisible());

    model.set_shouldShow(false);
    EXPECT_EQ(changes.back().animation, Animation::easeOut(0.14));
    EXPECT_EQ(root.overlayVisibilityScale(), 0.975);
    // 149 ms and then 151 ms after the hide, on either side of the 150 ms step that clears the
    // content and hides the panels.
    advance(0.149);
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(root.activeModelStage().is<VoiceCaptureStage::Recording>());  // the last content stays through the fade
    advance(0.002);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(root.activeModelStage().is<VoiceCaptureStage::Idle>());
    EXPECT_FALSE(root.shouldRenderActiveOverlay());

    model.set_shouldShow(true);
    advance(0);
    model.set_shouldShow(false);
    advance(0.1);
    model.set_shouldShow(true);  // back before the 0.15 s step
    // Now 0.2 s after the second hide, past its 150 ms step. The count still at 1 shows that the
    // new show cancelled that step.
    advance(0.1);
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(root.isVisible());
}

// No style is set, so the default applies, which behaves as siri. The view is visible at once but
// has nothing to draw until the armed status appears, and that costs exactly one more layout.
TEST_F(VoiceCaptureOverlayRootViewTest, SiriArmedStatusAfter180Milliseconds) {
    showRecording(false);
    advance(0);
    EXPECT_TRUE(root.isVisible());
    EXPECT_TRUE(root.isCurrentSiriArmedStage());
    EXPECT_FALSE(root.shouldRenderActiveOverlay());
    const int before = layouts;
    advance(0.179);
    EXPECT_FALSE(root.isSiriArmedStatusVisible());
    advance(0.002);
    EXPECT_TRUE(root.isSiriArmedStatusVisible());
    EXPECT_TRUE(root.shouldRenderActiveOverlay());
    EXPECT_EQ(layouts, before + 1);
}

TEST_F(VoiceCaptureOverlayRootViewTest, ASiriArmedPhaseShorterThan180MillisecondsDrawsNoStatus) {
    showRecording(false);
    advance(0.1);
    model.set_isSonatraCapturing(true);  // capture starts: no longer armed, read live
    model.set_stage(VoiceCaptureStage::transcribing(rootRequest, VoiceCapturePurpose::transcription()));
    // 0.3 s after the show, well past 180 ms, so a status still pending from the armed phase would
    // have appeared by now.
    advance(0.2);
    EXPECT_FALSE(root.isSiriArmedStatusVisible());
}

TEST_F(VoiceCaptureOverlayRootViewTest, SiriOrbRevealsAfter120MillisecondsOrAtOnceWhenPresented) {
    showRecording(true);
    advance(0);
    EXPECT_FALSE(root.activeSiriOrbVisible());
    advance(0.119);
    EXPECT_FALSE(root.hasSiriOrbPresented());
    advance(0.002);
    EXPECT_TRUE(root.activeSiriOrbVisible());
    EXPECT_TRUE(root.hasSiriOrbPresented());
    model.set_stage(VoiceCaptureStage::transcribing(rootRequest, VoiceCapturePurpose::transcription()));
    EXPECT_TRUE(root.activeSiriOrbVisible());  // already presented in this showing
}

// The dismissal has two steps: the orb turns invisible after 40 ms while the view stays visible,
// and the panels hide 220 ms later. The checks fall at 41, 258 and 262 ms.
TEST_F(VoiceCaptureOverlayRootViewTest, SiriDismissalDrawsTheOrbLeavingThenHides) {
    showRecording(true);
    advance(0.2);
    ASSERT_TRUE(root.hasSiriOrbPresented());
    model.set_shouldShow(false);
    EXPECT_TRUE(root.activeModelStage().is<VoiceCaptureStage::Transcribing>());  // recording drawn as transcribing
    EXPECT_TRUE(root.activeSiriOrbVisible());
    advance(0.041);
    EXPECT_FALSE(root.activeSiriOrbVisible());
    EXPECT_TRUE(root.isVisible());
    advance(0.217);  // 40 + 220 ms in all
    EXPECT_EQ(hides, 0);
    advance(0.004);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(root.isVisible());
    EXPECT_TRUE(root.activeModelStage().is<VoiceCaptureStage::Idle>());
}

TEST_F(VoiceCaptureOverlayRootViewTest, SiriHidesAtOnceWhenTheOrbNeverShowed) {
    // Armed and dismissed after 50 ms, before any orb was presented, so there is no leaving orb to
    // wait for and the 260 ms are skipped.
    showRecording(false);
    advance(0.05);
    model.set_shouldShow(false);
    advance(0);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(root.isVisible());
}

TEST_F(VoiceCaptureOverlayRootViewTest, ASiriShowDuringTheDismissalKeepsThePanels) {
    showRecording(true);
    advance(0.2);
    model.set_shouldShow(false);
    // Between the two dismissal steps: the orb has already left at 40 ms, but the panels are not
    // due to hide until 260 ms. The show must cancel that hide and bring both the stage and the
    // orb back.
    advance(0.1);
    model.set_partialText(std::string("ignored"));
    model.set_shouldShow(true);
    advance(1);
    EXPECT_EQ(hides, 0);
    EXPECT_TRUE(root.activeModelStage().is<VoiceCaptureStage::Recording>());
    EXPECT_TRUE(root.activeSiriOrbVisible());
}

TEST_F(VoiceCaptureOverlayRootViewTest, ChangesWhileHiddenAreIgnoredAndSiriKeepsItsLiveTextOut) {
    model.set_stage(rootRecording());
    model.set_progressDetail(std::string("p"));
    EXPECT_EQ(layouts, 0);
    EXPECT_TRUE(root.activeModelStage().is<VoiceCaptureStage::Idle>());

    model.set_shouldShow(true);
    advance(0.3);
    model.set_partialText(std::string("live"));
    EXPECT_EQ(root.contentInputs().rawLiveTranscriptionText, std::nullopt);  // the Siri text panel shows it
    // The style changes while the overlay is showing, and the next live text reaches the view's
    // own content.
    model.set_overlayStyle("bottom");
    model.set_partialText(std::string("live words"));
    EXPECT_EQ(root.contentInputs().rawLiveTranscriptionText, "live words");
    EXPECT_TRUE(root.anchorsAtBottom());
}

TEST_F(VoiceCaptureOverlayRootViewTest, SafetyPaddingOnlyForTheCapsulesWhileCapturing) {
    struct Case {
        std::string style;
        VoiceCaptureStage stage;
        double padding;
    };
    const Case cases[] = {
        {"top", rootRecording(), 10},
        {"bottom", VoiceCaptureStage::processing(rootRequest, VoiceCapturePurpose::transcription()), 10},
        {"top", VoiceCaptureStage::awaitingAutomationConfirmation(rootRequest), 0},
        {"dynamicIsland", rootRecording(), 0},
        {"siri", rootRecording(), 0},
        {"Fancy", rootRecording(), 0},
    };
    // Shown before the loop, because the view ignores stage changes while hidden. Both conditions
    // must hold for the 10 points: a top or bottom style and a capturing stage. An unknown style
    // gets none, like siri.
    model.set_shouldShow(true);
    for (const Case& c : cases) {
        model.set_overlayStyle(c.style);
        model.set_stage(c.stage);
        EXPECT_EQ(root.standardCaptureHostSafety(), c.padding) << c.style;
    }
}

}  // namespace

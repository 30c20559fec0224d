/*
 * Brings up the result, error and listening panels on fake windows and saves a picture of each
 * one's content. One test takes the three in turn on the same dashboard: it sets the state, syncs
 * the overlay, lets the manual clock run, checks that there is one panel and captures it. The
 * fakes hold a frame and a hosted widget, so the widget is sized by hand before it is grabbed.
 */
#include "DeliveryTestSupport.h"

#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/ui/testing/FakeWindowPort.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QWidget>

namespace mirelunefeature {
namespace {

using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;
using platform::ui::testing::FakeWindowPort;

// The dashboard's panels as they draw: each window's hosted content at the window's size.
class DashboardDeliveryUiTest : public testing::DeliveryDashboardTest {
protected:
    // Ten steps of 0.05 s move the manual clock by half a second. Settling after each step lets
    // the work that came due run, and schedule more, before the clock moves on.
    void settleLayout() {
        for (int step = 0; step < 10; ++step) {
            harness.scheduler.advance(platform::Duration{0.05});
            harness.settle();
        }
    }
    // The window has to be a FakeWindowPort that is visible and hosts a widget. The widget takes
    // the size of the fake's frame, with fractions cut off, and the layout settles at that size
    // before the picture is taken.
    void capture(const std::shared_ptr<platform::ui::WindowPort>& window, const std::string& name) {
        auto& fake = static_cast<FakeWindowPort&>(*window);
        ASSERT_TRUE(fake.hosted());
        ASSERT_TRUE(fake.isVisible());
        fake.hosted()->resize(int(fake.frame().size.width), int(fake.frame().size.height));
        fake.hosted()->show();
        settleLayout();
        platform::ui::testing::saveScreenshot(*fake.hosted(), name);
    }
};

TEST_F(DashboardDeliveryUiTest, TheResultWithThreeChoicesTheErrorAndTheListeningCapture) {
    // The liquid gradient draws through OpenGL, which the offscreen grab does not see.
    dashboard.set_overlayLiquidGradientEnabled(false);
    dashboard.populateOverlayModel();
    dashboard.presentTranscriptionResultIfNeeded(
        "Let's meet on Friday at ten.",
        std::vector<keelbase::RewriteChoice>{{"Let's meet on Friday at ten.", 0, 4}, {"Shall we meet Friday at 10?", 0, 4}, {"Meeting: Friday, 10 am.", 0, 4}},
        std::string("lets meet friday ten"), std::nullopt, Mode::rewrite, true);
    settleLayout();
    ASSERT_EQ(dashboard.transcriptionResultPanels().size(), 1u);
    capture(dashboard.transcriptionResultPanels().begin()->second.window, "dashboard-result-three-choices");

    dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("The speech service refused the request (HTTP 401)."));
    dashboard.syncSonatraErrorOverlay();
    settleLayout();
    ASSERT_EQ(dashboard.sonatraErrorPanels().size(), 1u);
    capture(dashboard.sonatraErrorPanels().begin()->second.window, "dashboard-error");

    // The prompt has to be in the settings before a recording names it: the hint "Polish: Tidy"
    // checked below is made with its display name, not its id.
    auto settings = dashboard.sonatraSettings();
    keelbase::TranscriptionPrompt tidy;
    tidy.id = "tidy";
    tidy.displayName = "Tidy";
    settings.prompts = {tidy};
    dashboard.set_sonatraSettings(settings);
    keelbase::SonatraExecutionState state;
    state.stage = keelbase::VoiceCaptureStage::recording(base::UUID::random(), keelbase::VoiceCapturePurpose::promptPostProcessing("tidy"));
    state.partialText = "so the plan for tomorrow is";
    dashboard.set_sonatraExecutionState(state);
    dashboard.set_isSonatraCapturing(true);
    dashboard.set_voiceCaptureLivePeakLevel(0.5f);
    dashboard.set_overlayStyle("dynamicIsland");
    // Stage, partial text, level and style are all set before this call, so the panel comes up
    // with them.
    dashboard.syncVoiceCaptureOverlay(3.0);
    settleLayout();
    EXPECT_EQ(overlay().promptHintText(), "Polish: Tidy");
    ASSERT_EQ(dashboard.voiceCaptureOverlayPanels().size(), 1u);
    capture(dashboard.voiceCaptureOverlayPanels().begin()->second.window, "dashboard-capture-listening");
}

}  // namespace
}  // namespace mirelunefeature

/*
 * Shows the root view over a simulated model and checks that its prompt, remote and level bar
 * follow the trust setting, the device list and the voice capture. The view gets the same scripted
 * accessibility and recorded input as the simulation, so a test changes those objects or feeds the
 * model and then reads the child widgets. Trust must be read again by the view before a change
 * shows, and the level bar needs the event loop to run its animation.
 */
#include "CoreDashboardSimulation.h"

#include <mirelunefeaturecore/AccessibilityPermissionPrompt.h>
#include <mirelunefeaturecore/CoreSiriWaveView.h>
#include <mirelunefeaturecore/MireluneCoreRootView.h>

#include <padquill/SiriRemoteWidget.h>
#include <prefalda/testing/RecordingGuidancePresenter.h>

#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace mirelunefeaturecore {
namespace {

using prefalda::testing::RecordingGuidancePresenter;

// The view only asks whether the device list is empty, so one entry is enough to make the remote
// connected.
pellucor::ConnectedRemoteHIDDevice siriRemote() {
    pellucor::ConnectedRemoteHIDDevice device;
    device.id = "7";
    device.name = "Siri Remote";
    device.transport = "Bluetooth";
    device.vendorID = 76;
    device.productID = 0x0315;
    return device;
}

class MireluneCoreRootViewUiTest : public ::testing::Test, public testing::CoreDashboardSimulation {
public:
    // The view owns the presenter, and the fixture keeps a plain pointer to it. That pointer is
    // set when a grant click runs the factory and is valid only while this view lives. Showing the
    // view also triggers the model's load.
    std::unique_ptr<MireluneCoreRootView> makeView() {
        auto view = std::make_unique<MireluneCoreRootView>(*model, MireluneCoreRootView::Seams{accessibility, input, [this] {
                                                               auto presenter = std::make_unique<RecordingGuidancePresenter>();
                                                               guidance = presenter.get();
                                                               return presenter;
                                                           }});
        view->resize(view->sizeHint());
        view->show();
        return view;
    }

    std::unique_ptr<MireluneCoreDashboardModel> model = makeModel();
    RecordingGuidancePresenter* guidance = nullptr;
};

TEST_F(MireluneCoreRootViewUiTest, ThePromptFollowsTheTrustReadAtCreationAtTheGrantAndAtActivation) {
    accessibility->trusted = true;
    // This view is a temporary and is gone at the end of the statement, before trust is withdrawn
    // for the next one.
    EXPECT_FALSE(makeView()->accessibilityPrompt()->isVisible()) << "trusted at creation: never shown";

    accessibility->trusted = false;
    auto view = makeView();
    EXPECT_TRUE(view->accessibilityPrompt()->isVisible());
    view->accessibilityPrompt()->grantButton()->click();
    ASSERT_NE(guidance, nullptr);
    const std::vector<std::string> self{QCoreApplication::applicationFilePath().toStdString()};
    // The recorder's pointer is at (400, 300) and the anchor is 32 wide, so its corner is at 400 −
    // 16 = 384 and 300 − 16 = 284.
    EXPECT_EQ(guidance->requests,
              (std::vector<RecordingGuidancePresenter::Request>{{prefalda::PrivacyPane::accessibility, self, QRectF(384, 284, 32, 32)}}));
    EXPECT_TRUE(view->accessibilityPrompt()->isVisible()) << "still untrusted after the grant";

    accessibility->trusted = true;  // granted in the desktop's settings
    EXPECT_TRUE(view->accessibilityPrompt()->isVisible()) << "kept until the next activation";
    // Called directly, so the test doesn't depend on the window system reporting an activation.
    view->applicationDidBecomeActive();
    EXPECT_FALSE(view->accessibilityPrompt()->isVisible());
}

TEST_F(MireluneCoreRootViewUiTest, TheFirstShowingMarksTheModelLoadedAndTheRemoteIsConnectedWhileADeviceIsListed) {
    accessibility->trusted = true;
    auto view = makeView();
    EXPECT_TRUE(model->hasLoaded());
    EXPECT_EQ(view->width(), 200);
    // The remote is centred: (200 − 150) / 2 = 25. Its top is the column's 16 margin alone,
    // because the hidden prompt takes neither height nor spacing.
    EXPECT_EQ(view->remote()->geometry(), QRect(25, 16, 150, 430));
    EXPECT_FALSE(view->remote()->view().isConnected);

    // A listed device counts as connected even when the snapshot says that listening has stopped.
    for (const bool listening : {true, false}) {
        model->applyHIDSnapshot({"Connected HID interface: Siri Remote", listening, {siriRemote()}});
        EXPECT_TRUE(view->remote()->view().isConnected) << listening;
    }
    model->appendPressedStates({pellucor::PellucorEvent::button(keelbase::RemoteCommand::playPause, pellucor::RemoteButtonPhase::pressed)});
    EXPECT_TRUE(view->remote()->view().activeButtons.contains(keelbase::RemoteCommand::playPause));
    // Losing the last device disconnects the remote and also clears the button pressed above, in
    // the view as in the model.
    model->applyHIDSnapshot({"No matching connected HID interfaces", true, {}});
    EXPECT_FALSE(view->remote()->view().isConnected);
    EXPECT_TRUE(view->remote()->view().activeButtons.empty());
}

TEST_F(MireluneCoreRootViewUiTest, TheLevelBarIsAsOpaqueAsFourTimesThePeakWhileCapturing) {
    struct Case {
        double peak;
        bool capturing;
        double opacity;
    };
    // A peak of 0.1 gives 0.4 and 0.25 already gives 1; 0.6 would give 2.4 and is held at 1.
    // Without a capture the opacity is 0 whatever the peak.
    for (const Case c : {Case{0.25, true, 1}, Case{0.6, true, 1}, Case{0.1, true, 0.4}, Case{0, true, 0}, Case{0.5, false, 0}})
        EXPECT_DOUBLE_EQ(CoreSiriWaveView::fillOpacity(c.peak, c.capturing), c.opacity) << c.peak << " " << c.capturing;
}

TEST_F(MireluneCoreRootViewUiTest, TheLevelBarComesWithTheRemotesVoiceAndLeavesAfterIt) {
    for (const auto& [scheme, name] : {std::pair{platform::ui::ColorScheme::light, "light"}, std::pair{platform::ui::ColorScheme::dark, "dark"}}) {
        accessibility->trusted = false;
        // Each colour scheme gets a fresh model with no capture running. The view of the previous
        // pass has been destroyed by now, so nothing still refers to the model replaced here.
        model = makeModel();
        auto view = makeView();
        platform::ui::FormwellStyle::applyColorScheme(*view, scheme);
        platform::ui::testing::saveScreenshot(*view, std::string("core-prompt-") + name);
        // The bar itself is never hidden, only the row around it; isVisibleTo takes such hidden
        // ancestors into account.
        EXPECT_FALSE(view->wave()->isVisibleTo(view.get()));

        model->appendPressedStates(testing::voiceSession(6));
        ASSERT_TRUE(settleUntil([&] { return model->audioCaptureDebug().decodedFrameCount == 6; }));
        EXPECT_TRUE(view->wave()->isVisibleTo(view.get()));
        EXPECT_EQ(view->wave()->size(), MireluneCoreRootView::waveSize);
        EXPECT_TRUE(view->wave()->isCapturing());
        EXPECT_GT(view->wave()->peakLevel(), 0.25);
        // Waits for the spring to end, so that the screenshot shows the bar at full presence.
        ASSERT_TRUE(settleUntil([&] { return view->wavePresence() == 1.0; }));
        // The row that appeared makes the column taller, so the window is fitted again before the
        // screenshot.
        view->resize(view->sizeHint());
        platform::ui::testing::saveScreenshot(*view, std::string("core-capturing-") + name);

        model->appendPressedStates({pellucor::PellucorEvent::voiceSessionEnded()});
        ASSERT_TRUE(settleUntil([&] { return !model->audioCaptureDebug().isCapturing; }));
        // The end of the capture only starts the fade. The row is hidden by the animation's
        // completion, which needs further turns of the event loop.
        EXPECT_TRUE(settleUntil([&] { return !view->wave()->isVisibleTo(view.get()); })) << "removed once the spring has run";
        EXPECT_EQ(view->wavePresence(), 0.0);
    }
}

}  // namespace
}  // namespace mirelunefeaturecore

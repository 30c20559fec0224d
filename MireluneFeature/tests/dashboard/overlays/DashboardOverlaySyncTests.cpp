/*
 * Drives a dashboard through voice-capture states and checks what reaches the overlay: the
 * presentation, the overlay model's text and callbacks, the panel windows, the sounds and the
 * trace log. The tests set state first and then call a populate, sync or present method, because
 * the expectations are about what that call produces. The sync tests read the dashboard's panel
 * maps together with counters on the harness's fake windows, so they can tell a reused panel from
 * a new one. Time moves through the harness scheduler, and the trace tests read the log file back
 * from disk.
 */
#include "DeliveryTestSupport.h"

#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/audio/AudioInputRouteKind.h>
#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayConfiguration.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/Text.h>

#include <fstream>
#include <sstream>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using mireluneoverlays::OverlaySoundEffect;
using mireluneoverlays::VoiceCaptureOverlayPhase;
using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;

// One id serves all the stages built here, so stages differ by kind and purpose. No expectation
// compares against it, which is why a random value is fine.
const base::UUID request = base::UUID::random();

// Builds a fresh state each time, so leaving out the partial text also clears whatever an earlier
// state carried.
keelbase::SonatraExecutionState stateAt(VoiceCaptureStage stage, std::optional<std::string> partial = std::nullopt) {
    keelbase::SonatraExecutionState state;
    state.stage = std::move(stage);
    state.partialText = std::move(partial);
    return state;
}

// The id is what a promptPostProcessing purpose refers to, so a test must use the same string in
// both places for the name to resolve. The body is fixed because no expectation looks at it.
keelbase::TranscriptionPrompt prompt(std::string id, std::string name) {
    keelbase::TranscriptionPrompt made;
    made.id = std::move(id);
    made.displayName = std::move(name);
    made.body = "Polish this.";
    return made;
}

// These tests read the presentation and the populated model directly and never call a sync method,
// so they make no claims about windows.
class DashboardOverlayCopyTest : public testing::DeliveryDashboardTest {};

TEST_F(DashboardOverlayCopyTest, ThePresentationFollowsTheStageAndCaptureFlags) {
    // An empty phase means no presentation is expected at all; the level and status of such a row
    // are then not compared.
    struct Case {
        const char* name;
        VoiceCaptureStage stage;
        bool capturing, finishing;
        std::optional<VoiceCaptureOverlayPhase> phase;
        float level;
        std::optional<std::string> status;
    };
    // Shared by the first three rows, so the two flags alone decide between armed, listening and
    // transcribing.
    const auto recording = VoiceCaptureStage::recording(request, VoiceCapturePurpose::transcription());
    // The finishing row expects the status with an ellipsis, while the transcribing stage expects
    // the bare word, so the two are separate strings even though the phase is the same.
    const Case cases[] = {
        {"armed at level 0 with the hold text", recording, false, false, VoiceCaptureOverlayPhase::armed, 0, "Hold the microphone button and speak"},
        {"listening wins over finishing", recording, true, true, VoiceCaptureOverlayPhase::listening, 0.6f, std::nullopt},
        {"finishing", recording, false, true, VoiceCaptureOverlayPhase::transcribing, 0.6f, "Transcribing…"},
        {"transcribing", VoiceCaptureStage::transcribing(request, VoiceCapturePurpose::transcription()), false, false,
         VoiceCaptureOverlayPhase::transcribing, 0.6f, "Transcribing"},
        {"processing", VoiceCaptureStage::processing(request, VoiceCapturePurpose::transcription()), false, false,
         VoiceCaptureOverlayPhase::processing, 0.6f, "Processing"},
        {"awaiting confirmation", VoiceCaptureStage::awaitingAutomationConfirmation(request), false, false, VoiceCaptureOverlayPhase::processing,
         0.6f, std::nullopt},
        {"automation running", VoiceCaptureStage::automationRunning(request), false, false, VoiceCaptureOverlayPhase::processing, 0.6f,
         std::nullopt},
        {"automation completed", VoiceCaptureStage::automationCompleted(request), false, false, std::nullopt, 0, std::nullopt},
        {"failed", VoiceCaptureStage::failed(request, "no"), false, false, std::nullopt, 0, std::nullopt},
        {"idle", VoiceCaptureStage::idle(), false, false, std::nullopt, 0, std::nullopt},
    };
    // The live level and the snapshot's level differ on purpose: rows that expect 0.6 would fail
    // if the 0.2 from the snapshot were used. The armed row expects 0 although the live level is
    // 0.6.
    dashboard.set_voiceCaptureLivePeakLevel(0.6f);
    dashboard.modify_audioCaptureDebug([](auto& snapshot) { snapshot.lastPeakLevel = 0.2f; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets the stage and both flags again, so nothing carries over from the row
        // before.
        dashboard.set_sonatraExecutionState(stateAt(c.stage, "live words"));
        dashboard.set_isSonatraCapturing(c.capturing);
        dashboard.set_isSonatraAudioCollectionFinishing(c.finishing);
        const auto presentation = dashboard.voiceCaptureOverlayPresentation();
        // This has to be an assert: if a presentation appeared where none is expected, the checks
        // below would dereference an empty phase.
        ASSERT_EQ(presentation.has_value(), c.phase.has_value());
        if (!presentation) continue;
        EXPECT_EQ(presentation->phase, *c.phase);
        EXPECT_EQ(presentation->peakLevel, c.level);
        EXPECT_EQ(presentation->statusText, c.status);
        EXPECT_EQ(presentation->liveTranscriptionText, "live words");
        EXPECT_FALSE(presentation->promptName);
        EXPECT_TRUE(presentation->isOrbVisible);
    }
}

TEST_F(DashboardOverlayCopyTest, TheMicrophoneNameComesFromTheSourceOrTheSelectedDevice) {
    keelbase::AudioInputDevice remote{"2", "Remote Microphone", "uid-remote"};
    // The kind is what marks this route as the remote's; the desk device keeps the default kind.
    remote.kind = keelbase::AudioInputRouteKind::siriRemoteVirtualMicrophone;
    const keelbase::AudioInputDevice desk{"1", "Desk Microphone", "uid-desk"};
    struct Case {
        const char* name;
        std::vector<keelbase::AudioInputDevice> routes;
        std::optional<VoiceCaptureInputSource> source;
        std::optional<std::string> shown;
    };
    // The last row lists the remote first and still expects the desk microphone, so simply taking
    // the first route would fail it.
    const Case cases[] = {
        {"a remote source without a remote route", {}, VoiceCaptureInputSource::siriRemoteMicrophone, std::nullopt},
        {"no source and no device, whatever the snapshot names", {}, std::nullopt, std::nullopt},
        {"the system source without a device: the snapshot's route", {}, VoiceCaptureInputSource::systemMicrophone, "Route in use"},
        {"the remote's route", {remote, desk}, VoiceCaptureInputSource::siriRemoteMicrophone, "Remote Microphone"},
        {"no source: the selected device", {remote, desk}, std::nullopt, "Desk Microphone"},
    };
    dashboard.set_showOverlayMicrophoneName(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot names a route in every row, yet only the system-source row expects that
        // name. The row with neither source nor device shows that the snapshot's name is not a
        // general fallback.
        dashboard.modify_audioCaptureDebug([&](auto& snapshot) {
            snapshot.selectedRouteName = "Route in use";
            snapshot.availableRoutes = c.routes;
        });
        dashboard.set_activeVoiceCaptureInputSource(c.source);
        EXPECT_EQ(dashboard.voiceCaptureOverlayMicrophoneName(), c.shown);
    }
    // The state left by the last row still yields "Desk Microphone", so the empty result below can
    // come only from switching the setting off.
    dashboard.set_showOverlayMicrophoneName(false);
    EXPECT_EQ(dashboard.voiceCaptureOverlayMicrophoneName(), std::nullopt);
}

TEST_F(DashboardOverlayCopyTest, PromptNamesHintsStylesOriginAndBundlesReachTheModel) {
    // The settings are copied out, edited and set back whole; editing the copy alone would leave
    // the dashboard unchanged.
    auto settings = dashboard.sonatraSettings();
    settings.prompts = {prompt("tidy", "Tidy")};
    dashboard.set_sonatraSettings(settings);
    dashboard.set_sonatraExecutionState(stateAt(VoiceCaptureStage::recording(request, VoiceCapturePurpose::promptPostProcessing("tidy"))));
    dashboard.populateOverlayModel();
    EXPECT_EQ(overlay().promptHintText(), "Polish: Tidy");
    // The resolver is a stored function that takes a stage, so the first call fetches it and the
    // second looks up the name for the current stage.
    EXPECT_EQ(overlay().promptNameResolver()(dashboard.sonatraExecutionState().stage), "Tidy");

    // The prompt deleted: no name, no hint, the id kept.
    dashboard.set_sonatraExecutionState(stateAt(VoiceCaptureStage::recording(request, VoiceCapturePurpose::promptPostProcessing("gone"))));
    // "sideways" is not a style the overlay knows, and the expectation below is that the siri
    // style takes its place.
    dashboard.set_overlayStyle("sideways");
    dashboard.set_hidDevices({});
    // Only X is stored. An origin needs both coordinates, so the model must report none instead of
    // pairing 120 with a default Y.
    mirelunestorage::StorageKeys.siriOverlayOriginX.write(120.0, *harness.defaults);
    dashboard.populateOverlayModel();
    EXPECT_EQ(overlay().promptNameResolver()(dashboard.sonatraExecutionState().stage), std::nullopt);
    EXPECT_EQ(overlay().promptHintText(), std::nullopt);
    EXPECT_EQ(overlay().activePromptPostProcessingPromptID(), "gone");
    EXPECT_EQ(overlay().resolvedStyle(), mireluneoverlays::VoiceOverlayVisualStyle::siri);
    EXPECT_EQ(overlay().connectedRemoteName(), std::nullopt);
    EXPECT_EQ(overlay().siriOverlayOrigin(), std::nullopt) << "one coordinate only";

    EXPECT_EQ(overlay().strings().holdMicStatus, "Hold the microphone button and speak");
    EXPECT_EQ(overlay().strings().transcribingStatus, "Transcribing…");
    EXPECT_EQ(overlay().sonatraErrorStrings().captureFailedTitle, "Voice request failed");
    EXPECT_EQ(overlay().sonatraErrorStrings().closeButtonTitle, "Close");
    EXPECT_EQ(overlay().transcriptionResultStrings().copiedButton, "Copied");
    // The font size is read through the type and not through the model, so populating has to
    // update a value that other overlay configurations in the process share.
    EXPECT_EQ(mireluneoverlays::VoiceCaptureOverlayConfiguration::panelFontSize, dashboard.panelFontSize());

    // A drag stores both coordinates; the next copy restores the point.
    overlay().saveSiriOverlayOrigin()(platform::Point{30, 40});
    // The X of 120 written earlier must be gone by now: the drag to (30, 40) replaces it and
    // supplies the Y that was missing.
    dashboard.populateOverlayModel();
    EXPECT_EQ(overlay().siriOverlayOrigin(), (platform::Point{30, 40}));
}

// These tests work on panels and their windows. The casts to FakeWindowPort are unchecked and hold
// only while the harness supplies fake windows.
class DashboardOverlayPanelSyncTest : public testing::DeliveryDashboardTest {
protected:
    // Lays the screens side by side without overlap: a count of 3 gives left edges at 0, 1280 and
    // 2560.
    void useScreens(int count) {
        std::vector<platform::Rect> frames;
        for (int i = 0; i < count; ++i) frames.push_back({{1280.0 * i, 0}, {1280, 800}});
        harness.displays->setFrames(frames);
    }
    // Puts the dashboard in a recording stage and syncs, in that order, because the sync acts on
    // the stage it finds. Neither capture flag is touched, so the overlay is armed and not
    // listening.
    void show() {
        dashboard.set_sonatraExecutionState(stateAt(VoiceCaptureStage::recording(request, VoiceCapturePurpose::transcription())));
        dashboard.syncVoiceCaptureOverlay(3.0);
    }
    // Taken before and after a sync, an equal count shows that no new overlay window was made.
    std::size_t windows() const { return harness.overlayWindows.size(); }
};

TEST_F(DashboardOverlayPanelSyncTest, PanelsFollowTheTargetScreens) {
    useScreens(3);
    dashboard.set_overlayOnAllScreens(true);
    show();
    ASSERT_EQ(dashboard.voiceCaptureOverlayPanels().size(), 3u);
    EXPECT_EQ(dashboard.voiceCaptureSiriTextOverlayPanels().size(), 3u);
    const std::size_t made = windows();
    // A copy of the map, so that panels the dashboard later drops can still be inspected through
    // it.
    const auto panels = dashboard.voiceCaptureOverlayPanels();
    std::map<std::uint64_t, int> fronts;
    // Records a baseline for each screen. The next sync must raise each count by exactly one,
    // whatever number the first sync left.
    for (const auto& [id, panel] : panels) fronts[id] = static_cast<platform::ui::testing::FakeWindowPort&>(*panel.window).orderFrontCount();

    // A second sync makes nothing and configures each again.
    show();
    EXPECT_EQ(windows(), made);
    for (const auto& [id, panel] : dashboard.voiceCaptureOverlayPanels())
        EXPECT_EQ(static_cast<platform::ui::testing::FakeWindowPort&>(*panel.window).orderFrontCount(), fronts[id] + 1);

    // All screens off: the others are hidden and dropped, the focused one's panel kept.
    dashboard.set_overlayOnAllScreens(false);
    show();
    ASSERT_EQ(dashboard.voiceCaptureOverlayPanels().size(), 1u);
    const auto kept = dashboard.voiceCaptureOverlayPanels().begin();
    // Looked up by screen id, the survivor must equal the panel from the first sync; a replacement
    // made for the same screen would fail here.
    EXPECT_EQ(kept->second, panels.at(kept->first));
    for (const auto& [id, panel] : panels)
        if (id != kept->first) {
            EXPECT_EQ(static_cast<platform::ui::testing::FakeWindowPort&>(*panel.window).orderOutCount(), 1);
        }
}

TEST_F(DashboardOverlayPanelSyncTest, PopPlaysOncePerAppearanceAndHidingDependsOnTheStage) {
    show();
    show();
    // Comparing the whole list checks both the kind and the number: two syncs in a row count as
    // one appearance and give one pop.
    EXPECT_EQ(harness.overlaySounds, std::vector<OverlaySoundEffect>{OverlaySoundEffect::pop});
    // Both panels are taken out before the dashboard drops any, so their windows can be checked
    // after the maps change.
    const auto capture = dashboard.voiceCaptureOverlayPanels().begin()->second;
    const auto bubble = dashboard.voiceCaptureSiriTextOverlayPanels().begin()->second;

    // Any stage but the console: the bubbles fade and go, the capture panels stay.
    dashboard.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    dashboard.syncVoiceCaptureOverlay(3.0);
    EXPECT_TRUE(dashboard.voiceCaptureSiriTextOverlayPanels().empty());
    EXPECT_EQ(dashboard.voiceCaptureOverlayPanels().size(), 1u);
    EXPECT_EQ(static_cast<platform::ui::testing::FakeWindowPort&>(*capture.window).orderOutCount(), 0);
    // The fade is judged by the alpha it is heading for, so the test need not wait for an
    // animation to end.
    EXPECT_EQ(static_cast<platform::ui::testing::FakeWindowPort&>(*bubble.window).targetAlpha(), 0);

    // The console: ordered out at once.
    show();
    // The idle sync ended the first appearance, so showing again is a second one and adds a second
    // pop.
    EXPECT_EQ(harness.overlaySounds.size(), 2u);
    // The automation stage gets its own sync so that it is the stage on display when idle arrives.
    // Going from recording straight to idle left the capture window's order-out count at 0; this
    // route raises it to 1.
    dashboard.set_sonatraExecutionState(stateAt(VoiceCaptureStage::automationRunning(request)));
    dashboard.syncVoiceCaptureOverlay(3.0);
    dashboard.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    dashboard.syncVoiceCaptureOverlay(3.0);
    EXPECT_EQ(static_cast<platform::ui::testing::FakeWindowPort&>(*capture.window).orderOutCount(), 1);

    // Style "top" has no bubbles.
    dashboard.set_overlayStyle("top");
    show();
    EXPECT_TRUE(dashboard.voiceCaptureSiriTextOverlayPanels().empty());
}

TEST_F(DashboardOverlayPanelSyncTest, ResultsAreSuppressedInATestRecordingAndOnlyTheFocusedErrorIsKey) {
    // Two screens are needed so that there is an unfocused error panel to compare with the focused
    // one.
    useScreens(2);
    dashboard.set_overlayOnAllScreens(true);
    dashboard.setTranscriptionResultPresentation(
        mireluneoverlays::TranscriptionResultPresentation("said", std::nullopt, std::nullopt, std::nullopt, Mode::transcription, false));
    dashboard.syncTranscriptionResultOverlay();
    ASSERT_EQ(dashboard.transcriptionResultPanels().size(), 2u);
    // Copied before the test recording empties the dashboard's map; otherwise there would be no
    // windows left to check for being hidden.
    const auto results = dashboard.transcriptionResultPanels();
    dashboard.set_isTestRecording(true);
    dashboard.syncTranscriptionResultOverlay();
    EXPECT_TRUE(dashboard.transcriptionResultPanels().empty());
    for (const auto& [id, result] : results) EXPECT_FALSE(result.window->isVisible());
    dashboard.set_isTestRecording(false);

    dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("Failed"));
    dashboard.syncSonatraErrorOverlay();
    ASSERT_EQ(dashboard.sonatraErrorPanels().size(), 2u);
    // The focused screen is worked out from the dashboard's own screen sources instead of being
    // assumed to be the first. Both error panels must be visible, but only the one with this id
    // may have been made key, and just once.
    const auto focused = OverlayScreenTargeting::focusedScreen(dashboard.overlayScreenSources());
    ASSERT_TRUE(focused);
    for (const auto& [id, error] : dashboard.sonatraErrorPanels()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(error.window->isVisible());
        EXPECT_EQ(static_cast<platform::ui::testing::FakeWindowPort&>(*error.window).makeKeyCount(), id == focused->id ? 1 : 0);
    }
    // The first call fetches the stored callback and the second runs it. No sync follows, so the
    // callback itself has to remove the panels.
    overlay().dismissSonatraErrorOverlay()();
    EXPECT_TRUE(dashboard.sonatraErrorPanels().empty());
}

TEST_F(DashboardOverlayPanelSyncTest, TheSummaryDismissesItselfThreeSecondsAfterTheLastIdleSync) {
    // The summary fields are set before the sync, since that sync is what starts the countdown,
    // with 3.0 as its length in seconds.
    const auto finish = [&] {
        dashboard.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
        dashboard.set_sonatraAutomationResultSummary("Done");
        dashboard.set_sonatraAutomationTaskTitle("Task");
        dashboard.set_sonatraAutomationSuccessMessage("Yes");
        dashboard.syncVoiceCaptureOverlay(3.0);
    };
    finish();
    harness.scheduler.advance(platform::Duration{2});
    harness.settle();
    dashboard.syncVoiceCaptureOverlay(3.0);  // restarts the countdown
    harness.scheduler.advance(platform::Duration{2});
    harness.settle();
    // Four seconds have passed since the first sync but only two since the second, so the summary
    // survives only if the second sync replaced the first countdown.
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), "Done");
    // Brings the time since the last sync to 3.1 seconds, just past the limit.
    harness.scheduler.advance(platform::Duration{1.1});
    harness.settle();
    EXPECT_FALSE(dashboard.sonatraAutomationResultSummary());
    EXPECT_FALSE(dashboard.sonatraAutomationTaskTitle());
    EXPECT_FALSE(dashboard.sonatraAutomationSuccessMessage());
    EXPECT_FALSE(overlay().shouldShow());

    // An arming within the 3 s cancels it.
    finish();
    show();
    harness.scheduler.advance(platform::Duration{4});
    harness.settle();
    // Four seconds is longer than the countdown, so a summary that is still present means the
    // countdown was cancelled and not merely postponed by a moment.
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), "Done");
}

TEST_F(DashboardOverlayPanelSyncTest, AReleasedDashboardLeavesItsCallbacksDoingNothing) {
    // The model lives outside the inner scope and keeps copies of the callbacks, so they can still
    // be called after the harness that supplied them is destroyed.
    auto model = std::make_shared<mireluneoverlays::VoiceCaptureOverlayModel>();
    std::shared_ptr<testing::DashboardPortLog> ports;
    {
        testing::DashboardHarness other;
        useDashboardDelivery(other.environment());
        MireluneDashboardModel& released = other.dashboard();
        // Holding the shared pointer keeps the call log alive after its harness is gone.
        ports = other.ports;
        released.setTranscriptionResultPresentation(
            mireluneoverlays::TranscriptionResultPresentation("said", std::nullopt, std::nullopt, std::nullopt, Mode::transcription, false));
        model->set_copyTranscriptionResult(released.overlayModel().copyTranscriptionResult());
        model->set_confirmTranscriptionResult(released.overlayModel().confirmTranscriptionResult());
        model->set_dismissSonatraErrorOverlay(released.overlayModel().dismissSonatraErrorOverlay());
        model->set_refreshSiriTextLayout(released.overlayModel().refreshSiriTextLayout());
    }
    // Drops the calls recorded during set-up and teardown, so anything logged from here on must
    // come from the callbacks below.
    ports->clear();
    model->copyTranscriptionResult()("text");
    model->confirmTranscriptionResult()("text", mireluneoverlays::TranscriptionResultPresentation("t", std::nullopt, std::nullopt, std::nullopt,
                                                                                                   Mode::transcription, false));
    model->dismissSonatraErrorOverlay()();
    model->refreshSiriTextLayout()();
    EXPECT_TRUE(ports->calls().empty()) << ::testing::PrintToString(ports->calls());
}

// Reads the overlay debug log back and reduces it to short number lists. The exact comparisons
// need the file to hold nothing but the lines of the step being checked.
class DashboardOverlayTraceLinesTest : public testing::DeliveryDashboardTest {
protected:
    // Keeps lines from the two traced functions and cuts off whatever precedes the function name;
    // the +1 skips the space matched in front of it. Other lines are dropped, and a file that
    // cannot be opened gives an empty list.
    std::vector<std::string> traceMessages() const {
        std::ifstream file(overlayDebugLogPath());
        std::vector<std::string> messages;
        for (std::string line; std::getline(file, line);) {
            const auto at = line.find(" syncTranscriptionResultOverlay: ");
            const auto present = line.find(" presentTranscriptionResultIfNeeded: ");
            if (at != std::string::npos) messages.push_back(line.substr(at + 1));
            else if (present != std::string::npos) messages.push_back(line.substr(present + 1));
        }
        return messages;
    }
    // Maps a message to its place in the trace sequence by a phrase it contains. The first match
    // wins, and 0 means none matched, which syncLines leaves out.
    static int lineNumber(const std::string& message) {
        if (message.find("presentation=") != std::string::npos) return 1;
        if (message.find("early-return") != std::string::npos) return 2;
        if (message.find("creating panels") != std::string::npos) return 3;
        if (message.find("configure panel=") != std::string::npos) return 4;
        if (message.find("AFTER orderFront") != std::string::npos) return 5;
        return 0;
    }
    std::vector<int> syncLines() const {
        std::vector<int> lines;
        for (const auto& message : traceMessages())
            if (const int number = lineNumber(message)) lines.push_back(number);
        return lines;
    }
};

TEST_F(DashboardOverlayTraceLinesTest, AResultOnTwoScreensTracesEachPanelAndATestRecordingTwoLines) {
    harness.displays->setFrames({{{0, 0}, {1280, 800}}, {{1280, 0}, {1280, 800}}});
    dashboard.set_overlayOnAllScreens(true);
    dashboard.set_isTestRecording(true);
    dashboard.setTranscriptionResultPresentation(
        mireluneoverlays::TranscriptionResultPresentation("said", std::nullopt, std::nullopt, std::nullopt, Mode::transcription, false));
    dashboard.syncTranscriptionResultOverlay();
    // A test recording logs the presentation and then the early return; no panel lines may follow.
    EXPECT_EQ(syncLines(), (std::vector<int>{1, 2}));
    // Without removing the file, the next list would start with the 1 and 2 from the first sync.
    std::filesystem::remove(overlayDebugLogPath());
    dashboard.set_isTestRecording(false);
    dashboard.syncTranscriptionResultOverlay();
    // The presentation and creation lines appear once, then each of the two screens adds its own
    // pair of configure (4) and order-front (5).
    EXPECT_EQ(syncLines(), (std::vector<int>{1, 3, 4, 5, 4, 5}));
}

TEST_F(DashboardOverlayTraceLinesTest, DictatedWordsNeverReachTheTraceButTheirLengthDoes) {
    // Without trust the text injection fails, which is what sends the result on to the overlay and
    // produces the trace lines expected below.
    setTrusted(false);
    // The made-up first word cannot turn up in the log by chance. The whole text is 14 + 1 + 5 =
    // 20 characters, the length the trace must show in its place.
    dashboard.presentTranscriptionResultIfNeeded("zanzibarquokka rises", std::nullopt, std::nullopt, std::nullopt, Mode::transcription, false);
    std::ifstream file(overlayDebugLogPath());
    std::stringstream text;
    // The raw file is searched instead of the filtered messages, so a dictated word on any line
    // would be caught.
    text << file.rdbuf();
    EXPECT_EQ(text.str().find("zanzibarquokka"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("presentTranscriptionResultIfNeeded: text=[20 characters] mode=transcription choices=0"), std::string::npos);
    EXPECT_NE(text.str().find("injectTranscribedText FAILED \u2192 will show overlay"), std::string::npos);
    EXPECT_NE(text.str().find("overlayModel.transcription=[20 characters]"), std::string::npos);
}

}  // namespace
}  // namespace mirelunefeature

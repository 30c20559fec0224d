/*
 * Follows a voice request from arming through the start of collection to its finish, for both the
 * system microphone and the remote. Arming and beginning are separate steps here, so a test can
 * look at the state between them or begin through the wrong entry. The drain tests then finish a
 * remote capture, which may wait for late frames, and move the scheduler's clock by hand to time
 * that wait. Requests share one dashboard, so a test that arms several ends each before the next.
 */
#include "DashboardTestSupport.h"
#include "VoiceRequestInputSupport.h"

#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/testing/Testing.h>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using keelbase::VoiceCapturePurpose;

class VoiceCollectionTest : public testing::VoiceRequestTest {
protected:
    // Arms a request whose collection has not begun: its registration task has not run yet.
    void armOnly(VoiceCaptureInputSource source, VoiceCapturePurpose purpose = VoiceCapturePurpose::transcription()) {
        dashboard.armSonatraCapture(std::move(purpose), std::nullopt, "armed", source);
    }
    // The device must be listed, refreshed and settled in this order before the model has a route
    // to capture from.
    void offerMicrophone() {
        harness.microphone->setDevices({platform::MicrophoneDevice{"mic-a", "Desk microphone", true}});
        dashboard.refreshAudioRoutes();
        harness.settle();
    }
    // Cancels and then settles, so queued work of the old request cannot run into the next one.
    void endRequest() {
        dashboard.cancelActiveVoiceRequest();
        harness.settle();
    }
};

TEST_F(VoiceCollectionTest, EachEntryStartsOnlyTheSourceTheRequestWasArmedWith) {
    struct Case {
        const char* name;
        VoiceCaptureInputSource armedWith;
        bool systemEntry;
        bool starts;
    };
    // The table crosses both entries with both sources, and collection may start only in the two
    // rows where they agree.
    const Case cases[] = {
        {"system entry, system request", VoiceCaptureInputSource::systemMicrophone, true, true},
        {"remote entry, system request", VoiceCaptureInputSource::systemMicrophone, false, false},
        {"system entry, remote request", VoiceCaptureInputSource::siriRemoteMicrophone, true, false},
        {"remote entry, remote request", VoiceCaptureInputSource::siriRemoteMicrophone, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armOnly(c.armedWith);
        c.systemEntry ? dashboard.beginSystemSonatraAudioCollectionIfArmed() : dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
        EXPECT_EQ(dashboard.isSonatraCapturing(), c.starts);
        // The remote flag needs a matching source as well as the remote entry: a system request
        // that starts must leave it false, and so must a refused remote entry.
        EXPECT_EQ(dashboard.isSiriRemoteMicrophoneCaptureActive(), c.starts && !c.systemEntry);
        endRequest();
    }
    // A recording stage alone is not a request.
    keelbase::SonatraExecutionState recording;
    // The last pass ended its request, so this stage carries a random ID with no active request
    // behind it. Beginning must depend on the request and not on the stage alone.
    recording.stage = keelbase::VoiceCaptureStage::recording(base::UUID::random(), VoiceCapturePurpose::transcription());
    dashboard.set_sonatraExecutionState(recording);
    dashboard.beginSonatraAudioCollectionIfArmed();
    EXPECT_FALSE(dashboard.isSonatraCapturing());
}

TEST_F(VoiceCollectionTest, ASecondStartLeavesTheRunningCaptureAlone) {
    armOnly(VoiceCaptureInputSource::siriRemoteMicrophone);
    dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock());
    // The 7 and the partial text are marker values. A new capture starts its counters from zero,
    // so a second start that set up the capture again would wipe them.
    dashboard.set_voiceFocusCumulativeMs(7);
    dashboard.modify_sonatraExecutionState([](auto& state) { state.partialText = "so far"; });
    dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock());  // a late block after a second session event
    // One block came before the second start and one after it. Clearing the frames on that start
    // would leave 1.
    EXPECT_EQ(dashboard.sonatraCaptureFrames().size(), 2u);
    EXPECT_EQ(dashboard.voiceFocusCumulativeMs(), 7);
    EXPECT_EQ(dashboard.sonatraExecutionState().partialText, "so far");
}

TEST_F(VoiceCollectionTest, TheListeningSummaryFollowsThePurpose) {
    // The prompt must exist in the settings before arming, because its display name is looked up
    // there to fill the listening text.
    changeSettings([](auto& settings) {
        keelbase::TranscriptionPrompt prompt;
        prompt.id = "formal";
        prompt.displayName = "Formal";
        settings.prompts.push_back(prompt);
    });
    struct Case {
        VoiceCapturePurpose purpose;
        std::string summary;
    };
    // The last two rows have no prompt to name, one because its ID is not in the settings and one
    // because it has no ID. Both fall back to the plain transcription text.
    const Case cases[] = {
        {VoiceCapturePurpose::transcriptionTest(), testing::dashboardText("Dashboard.TranscriptionTestListeningSummary")},
        {VoiceCapturePurpose::transcription(), testing::dashboardText("Dashboard.TranscriptionListeningSummary")},
        {VoiceCapturePurpose::aiAutomation(), testing::dashboardText("Dashboard.ListeningSummary")},
        {VoiceCapturePurpose::promptPostProcessing("formal"),
         base::formatLocalized(testing::dashboardText("Dashboard.ListeningPromptFormat"), {"Formal"})},
        {VoiceCapturePurpose::promptPostProcessing("deleted since arming"), testing::dashboardText("Dashboard.TranscriptionListeningSummary")},
        {VoiceCapturePurpose::promptPostProcessing(std::nullopt), testing::dashboardText("Dashboard.TranscriptionListeningSummary")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        armOnly(VoiceCaptureInputSource::systemMicrophone, c.purpose);
        dashboard.beginSystemSonatraAudioCollectionIfArmed();
        // The summary is read only after collection has begun, since arming by itself does not put
        // the request into listening.
        EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), c.summary);
        endRequest();
    }
}

TEST_F(VoiceCollectionTest, TheOutputIsMutedOnlyWhenTheSettingAsks) {
    defineOutputDevice();
    // Without a microphone the capture would not start, and an unmuted output would then prove
    // nothing about the setting.
    offerMicrophone();
    for (const bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "muting on" : "muting off");
        changeSettings([&](auto& settings) { settings.muteSystemAudioDuringDictation = mute; });
        // Counted for each pass, after the settings change, so that just the writes made by
        // starting the capture are compared.
        const std::size_t writesBefore = harness.audioHardware->writes().size();
        armOnly(VoiceCaptureInputSource::systemMicrophone);
        dashboard.beginSystemSonatraAudioCollectionIfArmed();
        EXPECT_TRUE(dashboard.isSystemMicrophoneVoiceCaptureActive()) << "the microphone was started";
        EXPECT_EQ(isOutputMuted(), mute);
        // An unmuted output could also result from writing the unmuted state, so the unchanged
        // write count is what shows that the device was left alone.
        if (!mute) {
            EXPECT_EQ(harness.audioHardware->writes().size(), writesBefore) << "the output is not touched";
        }
        endRequest();
        // In the second pass this shows that ending the request takes the mute back.
        EXPECT_FALSE(isOutputMuted());
    }
}

class VoiceRemoteDrainTest : public VoiceCollectionTest {
protected:
    // Starts the capture controller's remote capture as well as the collection, because the finish
    // under test drains the decoder through that controller.
    void recordFromRemote() {
        armOnly(VoiceCaptureInputSource::siriRemoteMicrophone);
        dashboard.audioCaptureController().beginSiriRemoteMicrophoneCapture();
        dashboard.beginSiriRemoteSonatraAudioCollectionIfArmed();
        harness.settle();
    }
};

TEST_F(VoiceRemoteDrainTest, WithoutAFrameTheFinishWaitsTenPassesOfFiftyMilliseconds) {
    recordFromRemote();
    dashboard.completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();
    // Settling lets the drain reach its first sleep before the clock moves. Otherwise the first
    // advance could pass with no timer set and the count of passes would be off by one.
    harness.settle();
    // Nine passes take the clock to 0.45 s with the capture still running, and the tenth at 0.5 s
    // ends it.
    for (int pass = 1; pass < 10; ++pass) {
        advance(0.05);
        ASSERT_TRUE(dashboard.isSonatraCapturing()) << "pass " << pass;
    }
    advance(0.05);
    EXPECT_FALSE(dashboard.isSonatraCapturing());
    EXPECT_FALSE(dashboard.pendingSiriRemoteMicrophoneFinishTask().has_value());
}

TEST_F(VoiceRemoteDrainTest, AFrameEndsTheWaitAndFramesAlreadyThereNeedNone) {
    recordFromRemote();
    dashboard.completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();
    harness.settle();
    // The first pass finds no frame and sleeps again. The block then arrives between two passes,
    // so the pass at 0.10 s ends the wait instead of the one at 0.5 s.
    advance(0.05);
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock());
    advance(0.05);
    EXPECT_FALSE(dashboard.isSonatraCapturing()) << "the first frame arrived during the wait";
    endRequest();

    // This time the frame is there before the finish is asked for, so settling alone completes it
    // with the clock standing still.
    recordFromRemote();
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock());
    dashboard.completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();
    harness.settle();
    EXPECT_FALSE(dashboard.isSonatraCapturing()) << "no sleep with frames collected";
    EXPECT_EQ(harness.scheduler.pendingTimerCount(), 0u);
}

TEST_F(VoiceRemoteDrainTest, ASessionEndThenTheReleaseFinishesOnce) {
    recordFromRemote();
    dashboard.handleDecodedVoiceAudio(testing::voiceBlock());
    dashboard.set_activeRemoteTranscriptionCommand(RemoteCommand::microphoneHold);
    // Created after the block has been handled, so its signal counts cover the finish and nothing
    // earlier.
    testing::DashboardSpy spy(dashboard, *harness.defaults);
    dashboard.completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();  // the voice session ended
    // May already be empty if the drain completed within the call, which is why the checks on
    // cancelling and replacing it are conditional.
    const auto first = dashboard.pendingSiriRemoteMicrophoneFinishTask();
    EXPECT_EQ(dashboard.activeRemoteTranscriptionCommand(), std::nullopt);
    dashboard.completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain();  // the button's release
    // A drain the queue had already done finishes at once; one still running is replaced.
    if (first) {
        EXPECT_TRUE(first->isCancelled());
        EXPECT_NE(dashboard.pendingSiriRemoteMicrophoneFinishTask(), first);
    }
    // Tasks are compared by identity below, so a second finish would show as a different
    // processing task.
    const auto processing = [&] { return dashboard.activeVoiceRequestProcessingTask(); };
    // The drain goes through the capture controller's own queue, which a loaded machine may keep
    // for a while.
    const auto finished = [&] { return processing() && !dashboard.pendingSiriRemoteMicrophoneFinishTask(); };
    // Settles repeatedly until processing exists and no finish is pending, as one settle may come
    // before the controller's queue has answered.
    ASSERT_TRUE(platform::testing::eventually(finished, [&] { harness.settle(); }));
    const auto afterFinish = processing();
    // One second is longer than the full half-second wait for frames, so a second finish still
    // sleeping would have fired by then.
    advance(1);
    EXPECT_EQ(processing(), afterFinish) << "only one finish reached the processing";
    EXPECT_EQ(spy.signals[DashboardProperty::latestCapturedAudioFrames], 1) << "the audio was handed on once";
}

TEST_F(VoiceRemoteDrainTest, AFinishWithNothingCollectedCancelsOnlyAClaimedRemote) {
    offerMicrophone();
    // Moves the route away from the selected microphone, so that the restore checked below makes a
    // visible change.
    dashboard.selectAudioRoute("elsewhere");
    harness.settle();

    // A system request never claims the remote. The finish therefore restores the route but must
    // leave the request active.
    armOnly(VoiceCaptureInputSource::systemMicrophone);
    dashboard.finishSiriRemoteSonatraAudioCollectionIfNeeded();
    harness.settle();
    EXPECT_TRUE(dashboard.activeSonatraRequestID().has_value()) << "nothing was claimed: no cancel";
    EXPECT_EQ(dashboard.audioCaptureDebug().selectedRouteUID, dashboard.selectedTranscriptionInputDevice()->uid) << "the route is restored";
    endRequest();

    armOnly(VoiceCaptureInputSource::siriRemoteMicrophone);
    // The flag is set by hand without beginning collection, which gives the state of a remote that
    // was claimed but delivered nothing.
    dashboard.set_isSiriRemoteMicrophoneCaptureActive(true);
    dashboard.finishSiriRemoteSonatraAudioCollectionIfNeeded();
    // Checked without settling, so the cancel has to happen within the finish call itself.
    EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value()) << "claimed but never collected: dropped";
    EXPECT_FALSE(dashboard.isSiriRemoteMicrophoneCaptureActive());
}

}  // namespace
}  // namespace mirelunefeature

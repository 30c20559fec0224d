/*
 * Drives the dashboard's voice test from end to end against fakes: the length and playback of the
 * last captured audio, the arming, cancelling and finishing of a transcription test, and the
 * opening of a streaming connection. The fixture adds a recording sound player to the shared voice
 * request harness, and the tests read their results from that player, the dashboard's properties
 * and a local WebSocket server. Arming only queues work, so a test settles the harness before it
 * expects a recording.
 */
#include "VoiceRequestInputSupport.h"

#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <platform/ui/testing/RecordingSoundEffectPlayer.h>
#include <sonatra/testing/DeepgramRealtimeServiceFake.h>
#include <sonatra/testing/FakeWebSocketServer.h>

namespace mirelunefeature {
namespace {

using keelbase::VoiceCapturePurpose;

// The samples are 16-bit mono, so the buffer holds two bytes for each; 16000 samples give 32000
// bytes. The sample count is passed on beside the bytes and has to agree with them.
sonatra::PCMFrame silentFrame(std::int64_t samples, double rate = 16000) {
    return {base::Bytes(static_cast<std::size_t>(samples) * 2, 0), rate, 1, samples};
}

class VoiceSpeechTestTest : public testing::VoiceRequestTest {
protected:
    platform::ui::testing::RecordingSoundEffectPlayer sounds;
};

TEST_F(VoiceSpeechTestTest, TheCapturedAudioLastsItsSamplesAtTheFirstRate) {
    struct Case {
        const char* name;
        std::optional<dashboard::Frames> frames;
        double seconds;
    };
    // The duration is the sum of all samples over the first frame's rate: 8000 + 8000 samples at
    // 8000 Hz give 2.0 s, where each frame at its own rate would give 1.5 s. A rate of zero gives
    // 0 instead of a division by it.
    const Case cases[] = {
        {"two frames of 16,000 samples", dashboard::Frames{silentFrame(16000), silentFrame(16000)}, 2.0},
        {"the first frame's rate counts", dashboard::Frames{silentFrame(8000, 8000), silentFrame(8000, 16000)}, 2.0},
        {"no frames", dashboard::Frames{}, 0},
        {"nothing captured", std::nullopt, 0},
        {"no rate", dashboard::Frames{silentFrame(100, 0)}, 0},
    };
    for (const Case& c : cases) {
        dashboard.set_latestCapturedAudioFrames(c.frames);
        EXPECT_DOUBLE_EQ(dashboard.latestCapturedAudioDuration(), c.seconds) << c.name;
    }
}

TEST_F(VoiceSpeechTestTest, PlayingAgainStopsTheFirstSoundAndStartsANewOne) {
    dashboard.playLatestCapturedAudio();
    // An empty list is tried as well as the untouched state, since the property is optional and
    // both must stay silent.
    dashboard.set_latestCapturedAudioFrames(dashboard::Frames{});
    dashboard.playLatestCapturedAudio();
    EXPECT_TRUE(sounds.playedSounds().empty()) << "no audio, no sound";

    dashboard.set_latestCapturedAudioFrames(dashboard::Frames{silentFrame(16000)});
    dashboard.playLatestCapturedAudio();
    dashboard.playLatestCapturedAudio();
    ASSERT_EQ(sounds.playedSounds().size(), 2u);
    EXPECT_TRUE(sounds.playedSounds()[0]->stopped);
    EXPECT_FALSE(sounds.playedSounds()[1]->stopped);
    // 16000 samples of two bytes are 32000, and the WAV header adds 44.
    EXPECT_EQ(sounds.playedSounds()[1]->wav.size(), 32044u);
    EXPECT_EQ(dashboard.activeCapturedAudioSound(), sounds.playedSounds()[1]);

    sounds.makesSounds = false;  // no output device
    dashboard.playLatestCapturedAudio();
    EXPECT_TRUE(sounds.playedSounds()[1]->stopped) << "stopped before the new sound failed";
}

TEST_F(VoiceSpeechTestTest, ArmingCancellingAndFinishingTheTest) {
    dashboard.cancelSonatraTranscriptionTest();
    dashboard.finishActiveVoiceCaptureIfPossible();
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), std::nullopt) << "nothing to cancel changes nothing";

    dashboard.armSonatraTranscriptionTest();
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), testing::dashboardText("Dashboard.TranscriptionTestArmedSummary"));
    EXPECT_EQ(dashboard.liveEventLog().front(), testing::dashboardText("Dashboard.TranscriptionTestArmedLog"));
    // Finishing must leave the request alone here, because there is no audio to finish with yet.
    dashboard.finishActiveVoiceCaptureIfPossible();  // armed, collecting nothing yet
    EXPECT_TRUE(dashboard.activeSonatraRequestID().has_value());
    // The second arming is refused with a log line, and the first request goes on to record.
    dashboard.armSonatraTranscriptionTest();
    EXPECT_EQ(dashboard.liveEventLog().front(), testing::dashboardText("Dashboard.VoiceCaptureAlreadyActiveError"));
    harness.settle();
    ASSERT_TRUE(isRecording());

    dashboard.cancelSonatraTranscriptionTest();
    EXPECT_FALSE(dashboard.activeSonatraRequestID().has_value());
    EXPECT_TRUE(dashboard.sonatraExecutionState().stage.is<keelbase::VoiceCaptureStage::Idle>());
    EXPECT_EQ(dashboard.sonatraAutomationResultSummary(), testing::dashboardText("Dashboard.TranscriptionTestCancelledSummary"));
    EXPECT_TRUE(dashboard.sonatraAutomationResultIsCancellation()) << "the overlay's card shows the test cancelled, not done";
    EXPECT_TRUE(dashboard.voiceCoordinator().currentState().stage.is<keelbase::VoiceCaptureStage::Idle>());
    dashboard.armSonatraTranscriptionTest();  // armed before the cancellation's services ended
    harness.settle();
    EXPECT_TRUE(isRecording()) << "the coordinator was released at once, not after the new arming";
    EXPECT_FALSE(dashboard.sonatraAutomationResultIsCancellation()) << "the next summary tells its own outcome";
}

// Full privacy keeps the microphone off the network: the test arms without the availability
// check, but no streaming session opens.
TEST_F(VoiceSpeechTestTest, UnderFullPrivacyACloudStreamingProviderOpensNoConnection) {
    sonatra::testing::FakeWebSocketServer server;
    sonatra::testing::DeepgramRealtimeServiceFake service{server, "dg-key"};
    dashboard.sonatraCredentialStore().writeCredential("dg-key", "provider.deepgram.api-key");
    changeSettings([&](keelbase::SonatraSettings& settings) {
        settings.selectedTranscriptionProviderID = "deepgram";
        settings.setRealtimeEnabled(true, "deepgram");
        settings.updateConfiguration("deepgram", [&](keelbase::TranscriptionModelConfiguration& configuration) {
            configuration.optionValues["realtime_endpoint"] = keelbase::TranscriptionProviderOptionValue::string(server.url("/v1").absoluteString());
        });
    });
    for (const bool fullPrivacy : {false, true}) {
        SCOPED_TRACE(fullPrivacy ? "full privacy" : "remote recognition allowed");
        setFullPrivacy(fullPrivacy);
        // The server counts upgrades over both passes, so each pass compares with its own starting
        // count.
        const std::size_t upgradesBefore = server.upgrades().size();
        dashboard.armSonatraTranscriptionTest();
        harness.settle();
        ASSERT_TRUE(isRecording());
        dashboard.handleDecodedVoiceAudio(testing::voiceBlock());
        // With full privacy there is no event to wait for, so the condition holds after one
        // settle; otherwise it polls until the handshake arrives. The pass without privacy comes
        // first and proves that this setup does connect, which gives the later zero its meaning.
        sonatra::testing::FakeWebSocketServer::waitUntil([&] {
            harness.settle();
            return fullPrivacy || server.upgrades().size() > upgradesBefore;
        });
        harness.settle();
        EXPECT_EQ(dashboard.activeRealtimeCapture() != nullptr, !fullPrivacy);
        EXPECT_EQ(server.upgrades().size() - upgradesBefore, fullPrivacy ? 0u : 1u);
        // The capture has to end here, or the next pass's arming would be refused as already
        // active.
        dashboard.cancelSonatraTranscriptionTest();
        harness.settle();
    }
}

}  // namespace
}  // namespace mirelunefeature

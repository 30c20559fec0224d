/*
 * Feeds decoded audio blocks to the dashboard's microphone test and checks what it records, how
 * playback progress moves, and when the sound is stopped. A recording fills from the blocks handed
 * in between a start and a stop, and a playback turns those blocks into one sound that the
 * recording player captures for inspection. Time moves by hand through the harness's scheduler, so
 * progress can be checked at chosen moments. The fixture's state is shared within a test, so the
 * order of start, record, stop and play matters in each one.
 */
#include "DashboardTestSupport.h"

#include <sondrift/DecodedVoiceAudio.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

namespace mirelunefeature {
namespace {

// A dashboard with the simulated capture and sound, and `seconds` of 16 kHz mono audio
// recorded in blocks of 20 ms.
struct DashboardTestRecordingTest : ::testing::Test {
    // 320 samples of two bytes fill the 640 bytes, and 320 / 16000 gives 20 ms. The peak is set
    // apart from the silent samples, so a test can tell blocks by their peak.
    static sondrift::DecodedVoiceAudio block(float peak) {
        sondrift::DecodedVoiceAudio audio;
        audio.pcm16LittleEndian.assign(640, 0);
        audio.sampleRate = 16000;
        audio.channelCount = 1;
        audio.sampleCount = 320;
        audio.peakLevel = peak;
        return audio;
    }
    void record(double seconds) {
        // Fifty 20 ms blocks make a second; adding 0.5 before the cast rounds to the nearest
        // block, so 0.5 s gives 25 blocks.
        for (int i = 0; i < int(seconds * 50 + 0.5); ++i) dashboard.handleDecodedVoiceAudio(block(0.5f));
    }
    void advance(double seconds) {
        harness.scheduler.advance(platform::Duration(seconds));
        harness.settle();
    }
    // Null until something has been played, which lets a test check that no sound was started.
    std::shared_ptr<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound> lastSound() const {
        return sounds.playedSounds().empty() ? nullptr : sounds.playedSounds().back();
    }

    testing::DashboardHarness harness;
    // Bound from the harness, so it must stay declared after it.
    MireluneDashboardModel& dashboard = harness.dashboard();
    platform::ui::testing::RecordingSoundEffectPlayer sounds;
};

TEST_F(DashboardTestRecordingTest, ARecordingKeepsItsBlocksUntilTheNextStart) {
    dashboard.startTestRecording();
    // The controller is drained before its capturing state is read, here and again after the stop.
    dashboard.audioCaptureController().drain();
    EXPECT_TRUE(dashboard.isTestRecording());
    EXPECT_TRUE(dashboard.audioCaptureController().isCapturing());
    dashboard.handleDecodedVoiceAudio(block(0.25f));
    dashboard.startTestRecording();  // already recording: the first goes on
    dashboard.handleDecodedVoiceAudio(block(1.0f));
    dashboard.stopTestRecording();
    dashboard.audioCaptureController().drain();
    EXPECT_FALSE(dashboard.isTestRecording());
    EXPECT_FALSE(dashboard.audioCaptureController().isCapturing());
    dashboard.handleDecodedVoiceAudio(block(0.5f));  // after the stop: not recorded
    EXPECT_TRUE(dashboard.hasTestRecording());
    // Three blocks were handed in, but the 0.5 one came after the stop, leaving 0.25 and 1.0 in
    // order. The second start neither cleared the first block nor began a new recording.
    EXPECT_EQ(dashboard.testRecordingFrames().size(), 2u);
    EXPECT_EQ(dashboard.testRecordingAmplitudes(), (std::vector<float>{0.25f, 1.0f}));

    dashboard.startTestRecording();
    EXPECT_TRUE(dashboard.testRecordingAmplitudes().empty()) << "a new recording starts empty";
    dashboard.stopTestRecording();
    EXPECT_FALSE(dashboard.hasTestRecording()) << "no audio arrived";
    dashboard.playTestRecording();
    EXPECT_EQ(lastSound(), nullptr);
    dashboard.stopTestRecording();  // not recording: nothing happens
}

TEST_F(DashboardTestRecordingTest, PlaybackProgressRunsToOneAndBackToZero) {
    dashboard.startTestRecording();
    record(1.0);
    dashboard.stopTestRecording();
    dashboard.playTestRecording();
    ASSERT_NE(lastSound(), nullptr);
    // 50 blocks of 640 bytes make 32000 bytes of samples, and the WAV header adds 44.
    EXPECT_EQ(lastSound()->wav.size(), 32044u);
    EXPECT_TRUE(dashboard.isTestRecordingPlaying());
    EXPECT_EQ(dashboard.testRecordingPlaybackProgress(), 0);
    advance(0.3);
    // The tolerance is just over one 30 ms progress step of a one-second sound.
    EXPECT_NEAR(dashboard.testRecordingPlaybackProgress(), 0.3, 0.031);
    advance(0.69);
    EXPECT_NEAR(dashboard.testRecordingPlaybackProgress(), 0.99, 0.031);
    advance(0.05);  // the sound ended at 1.0 s
    // The clock stands at 1.04 s, past the end of the sound but within the 100 ms for which full
    // progress is still shown as playing.
    EXPECT_EQ(dashboard.testRecordingPlaybackProgress(), 1.0);
    EXPECT_TRUE(dashboard.isTestRecordingPlaying());
    advance(0.1);
    EXPECT_EQ(dashboard.testRecordingPlaybackProgress(), 0);
    EXPECT_FALSE(dashboard.isTestRecordingPlaying());
    EXPECT_FALSE(lastSound()->stopped);
}

TEST_F(DashboardTestRecordingTest, StoppingAPlaybackSilencesItAndPlayingAgainRestartsIt) {
    dashboard.startTestRecording();
    record(1.0);
    dashboard.stopTestRecording();
    dashboard.playTestRecording();
    advance(0.5);
    dashboard.stopTestRecordingPlayback();
    EXPECT_EQ(dashboard.testRecordingPlaybackProgress(), 0);
    EXPECT_FALSE(dashboard.isTestRecordingPlaying());
    EXPECT_TRUE(lastSound()->stopped);

    dashboard.playTestRecording();
    // Held here because lastSound() returns the newer sound once playback restarts.
    const auto first = lastSound();
    advance(0.5);
    dashboard.playTestRecording();  // from the start, with a new sound
    EXPECT_TRUE(first->stopped);
    advance(0.3);
    // The replaced playback's follower ends without taking the new one's with it.
    EXPECT_TRUE(dashboard.isTestRecordingPlaying());
    // Progress carried over from the first playback would be near 0.8 by now.
    EXPECT_NEAR(dashboard.testRecordingPlaybackProgress(), 0.3, 0.031);
}

TEST_F(DashboardTestRecordingTest, PlayingDuringARecordingPlaysWhatWasRecordedSoFar) {
    dashboard.startTestRecording();
    record(0.5);
    dashboard.playTestRecording();
    EXPECT_DOUBLE_EQ(lastSound()->duration(), 0.5);
    record(0.5);
    EXPECT_TRUE(dashboard.isTestRecording());
    // 25 blocks before the playback and 25 during it: playing neither pauses the recording nor
    // empties it.
    EXPECT_EQ(dashboard.testRecordingFrames().size(), 50u);

    // A stop of the recording ends the progress but lets the sound play on; a new start stops it.
    dashboard.stopTestRecording();
    // The clock has not moved in this test, so playback ends here through the stop and not because
    // the sound ran out.
    EXPECT_FALSE(dashboard.isTestRecordingPlaying());
    EXPECT_FALSE(lastSound()->stopped);
    dashboard.startTestRecording();
    EXPECT_TRUE(lastSound()->stopped);
}

}  // namespace
}  // namespace mirelunefeature

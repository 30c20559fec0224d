#include "settings/DashboardTestRecording.h"

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirelunefeature {
namespace {

// 20 ms of 16 kHz mono silence, as voice input appends it while a recording runs.
sonatra::PCMFrame twentyMilliseconds() { return {base::Bytes(640, 0), 16000, 1, 320}; }

// The microphone test over nothing but its seams: the manual clock (also the recorded sounds'),
// the recording sound player, the sound row kept here, and the capture and panel seams writing
// what they were asked into `asked`.
struct TestRecordingWithoutADashboard {
    TestRecordingWithoutADashboard() {
        DashboardTestRecording::Seams seams;
        seams.scheduler = &scheduler;
        seams.sound.get = [this]() -> const std::shared_ptr<platform::ui::Sound>& { return sound; };
        seams.sound.set = [this](std::shared_ptr<platform::ui::Sound> value) { sound = std::move(value); };
        seams.beginCapture = [this] { asked.push_back("begin capture"); };
        seams.endCapture = [this] { asked.push_back("end capture"); };
        seams.clearPanels = [this] { asked.push_back("clear panels"); };
        recording = std::make_unique<DashboardTestRecording>(std::move(seams));
    }
    // What voice input does with each decoded block while the recording runs.
    void record(double seconds) {
        for (int i = 0; i < int(seconds * 50 + 0.5); ++i) {
            recording->modify_testRecordingFrames([](std::vector<sonatra::PCMFrame>& frames) { frames.push_back(twentyMilliseconds()); });
            recording->modify_testRecordingAmplitudes([](std::vector<float>& peaks) { peaks.push_back(0.5f); });
        }
    }
    void advance(double seconds) {
        scheduler.advance(platform::Duration(seconds));
        for (int i = 0; i < 20; ++i) platform::testing::processEvents();
    }
    std::shared_ptr<platform::ui::testing::RecordingSoundEffectPlayer::RecordedSound> lastSound() const {
        return sounds.playedSounds().empty() ? nullptr : sounds.playedSounds().back();
    }

    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    platform::ui::testing::RecordingSoundEffectPlayer sounds;
    std::shared_ptr<platform::ui::Sound> sound;
    std::vector<std::string> asked;
    std::unique_ptr<DashboardTestRecording> recording;
};

// A start clears the panels and begins the capture once; a stop ends it once; either a second
// time does nothing.
TEST(DashboardTestRecordingSeamsTest, StartAndStopReachTheCaptureOnce) {
    TestRecordingWithoutADashboard t;
    t.recording->startTestRecording();
    t.recording->startTestRecording();
    t.record(0.04);
    t.recording->stopTestRecording();
    t.recording->stopTestRecording();
    EXPECT_EQ(t.asked, (std::vector<std::string>{"clear panels", "begin capture", "end capture"}));
    EXPECT_FALSE(t.recording->isTestRecording());
    EXPECT_TRUE(t.recording->hasTestRecording());
    EXPECT_EQ(t.recording->testRecordingAmplitudes(), (std::vector<float>{0.5f, 0.5f}));
    t.recording->startTestRecording();
    EXPECT_FALSE(t.recording->hasTestRecording()) << "a new recording starts empty";
}

// The playback's progress, step by step over the manual clock: towards 1 every 30 ms, 1.0 when
// the sound ends, back to 0 100 ms later; the sound is the one the sound row was given.
TEST(DashboardTestRecordingSeamsTest, PlaybackProgressRunsToOneAndBackToZero) {
    TestRecordingWithoutADashboard t;
    t.recording->startTestRecording();
    t.record(1.0);
    t.recording->stopTestRecording();
    t.recording->playTestRecording();
    ASSERT_NE(t.lastSound(), nullptr);
    EXPECT_EQ(t.sound, t.lastSound());
    const struct {
        double advance;
        double progress;
        bool playing;
    } steps[] = {{0, 0, true}, {0.3, 0.3, true}, {0.69, 0.99, true}, {0.05, 1.0, true}, {0.1, 0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.advance);
        t.advance(step.advance);
        EXPECT_NEAR(t.recording->testRecordingPlaybackProgress(), step.progress, 0.031);
        EXPECT_EQ(t.recording->isTestRecordingPlaying(), step.playing);
    }
    EXPECT_FALSE(t.lastSound()->stopped);
}

// A playback stopped, or whose object went, leaves no progress running; a stop silences the sound.
TEST(DashboardTestRecordingSeamsTest, AStoppedPlaybackEndsItsProgress) {
    TestRecordingWithoutADashboard t;
    t.record(1.0);
    t.recording->playTestRecording();
    t.advance(0.5);
    t.recording->stopTestRecordingPlayback();
    EXPECT_EQ(t.recording->testRecordingPlaybackProgress(), 0);
    EXPECT_FALSE(t.recording->isTestRecordingPlaying());
    EXPECT_TRUE(t.lastSound()->stopped);

    t.recording->playTestRecording();
    const std::optional<DashboardTask> task = t.recording->playbackTimerTask();
    ASSERT_TRUE(task.has_value());
    t.recording.reset();
    EXPECT_TRUE(task->isCancelled());
    t.advance(1.2);  // the follower wakes to nothing
}

}  // namespace
}  // namespace mirelunefeature

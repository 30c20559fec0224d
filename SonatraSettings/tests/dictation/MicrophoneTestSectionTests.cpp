/*
 * Checks the microphone test area in two halves. The first gives WaveformView plain samples and
 * compares the bar heights and playhead position it computes. The second puts a
 * MicrophoneTestSection over the fake model and checks that buttons and waveform follow the
 * model's recording state and that presses turn into the right model calls.
 */
#include <sonatrasettings/dictation/MicrophoneTestSection.h>
#include <sonatrasettings/dictation/WaveformView.h>

#include "dictation/DictationFixtures.h"

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using PlayTint = MicrophoneTestSection::PlayTint;

std::vector<float> scaled(std::vector<float> values, float factor) {
    for (float& value : values) value *= factor;
    return values;
}

TEST(WaveformViewTest, BarValuesFollowTheWidthTheSamplesAndTheRecordingState) {
    const std::vector<float> ten = {0.1f, 0.3f, 0.2f, 0.2f, 0.2f, 0.4f, 0.2f, 0.05f, 0.05f, 0.2f};
    struct Case {
        const char* name;
        std::vector<float> samples;
        bool recording;
        double width;
        std::vector<float> expected;  // before normalising
    };
    // The number of bars here equals the width divided by 4, rounded down: 3 gives none, 20 gives
    // five. Too few samples are padded with zeros in front; too many are averaged in groups, the
    // last group of ten being (0.05 + 0.05 + 0.2) / 3 = 0.1. While recording, the newest samples
    // are taken without averaging.
    const std::vector<Case> cases = {
        {"narrower than one bar", {0.5f}, false, 3, {}},
        {"seven points hold one bar", {0.5f}, false, 7, {0.5f}},
        {"three samples in five bars stand at the end", {0.1f, 0.2f, 0.4f}, false, 20, {0, 0, 0.1f, 0.2f, 0.4f}},
        {"ten samples in four bars average 0-1, 2-4, 5-6, 7-9", ten, false, 16, {0.2f, 0.2f, 0.3f, 0.1f}},
        {"while recording the newest four", ten, true, 16, {0.2f, 0.05f, 0.05f, 0.2f}},
        {"no samples", {}, false, 12, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto values = WaveformView{c.samples, c.recording, 0}.getDisplayedAmplitudes(c.width);
        ASSERT_EQ(values.size(), c.expected.size()) << c.name;
        // For an empty range max_element returns its end, which must not be read, so no bars means
        // a peak of 0. A peak of 0.3 gives the factor 0.85 / 0.3, which turns 0.2 into about
        // 0.567.
        const float peak = c.expected.empty() ? 0 : *std::max_element(c.expected.begin(), c.expected.end());
        const auto expected = scaled(c.expected, peak > 0.005f ? 0.85f / peak : 1.0f);
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-5) << c.name << " bar " << i;
    }
}

TEST(WaveformViewTest, TheLoudestBarReachesEightyFivePercentUnlessNearSilence) {
    struct Case {
        std::vector<float> samples;
        std::vector<float> expected;
    };
    // A peak of 0.5 is scaled by 1.7 to 0.85. A peak of 0.004 is left alone; scaled the same way
    // it would grow more than 200 times, and near silence would look loud.
    for (const auto& c : std::vector<Case>{{{0.5f, 0.25f}, {0.85f, 0.425f}}, {{0.004f, 0.002f}, {0.004f, 0.002f}}}) {
        const auto values = WaveformView{c.samples, false, 0}.getDisplayedAmplitudes(8);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_NEAR(values[0], c.expected[0], 1e-6);
        EXPECT_NEAR(values[1], c.expected[1], 1e-6);
    }
}

TEST(WaveformViewTest, APlayheadOnlyWhilePlaybackIsUnderway) {
    struct Case {
        double progress;
        bool recording;
        std::optional<double> offset;
    };
    // Half of a width of 200 puts the playhead at 100. Progress 0 and 1 both count as not playing,
    // and recording hides the playhead even at 0.5.
    for (const auto& c : std::vector<Case>{{0.5, false, 100}, {0, false, std::nullopt}, {1, false, std::nullopt}, {0.5, true, std::nullopt}})
        EXPECT_EQ((WaveformView{{}, c.recording, c.progress}.playheadOffset(200)), c.offset) << c.progress << " " << c.recording;
}

class MicrophoneTestSectionTest : public ::testing::Test, protected testing::DictationFixture {};

TEST_F(MicrophoneTestSectionTest, TheButtonsFollowTheFourStates) {
    struct Case {
        const char* name;
        bool recording, recorded, playing;
        MicrophoneTestSection::Buttons expected;
    };
    const std::vector<Case> cases = {
        {"nothing recorded", false, false, false, {false, "Start Recording", false, false, PlayTint::faint, "Play Recording"}},
        {"recording", true, true, false, {true, "Stop Recording", false, false, PlayTint::faint, "Play Recording"}},
        {"recorded", false, true, false, {false, "Start Recording", true, false, PlayTint::accent, "Play Recording"}},
        {"playing", false, true, true, {false, "Start Recording", true, true, PlayTint::red, "Stop Playback"}},
    };
    // One section serves all the cases, so the buttons must be worked out from the model at each
    // call. In the recording case hasTestRecording is set as well, yet play stays off.
    MicrophoneTestSection section(model());
    for (const auto& c : cases) {
        model().update([&](auto& live) {
            live.isTestRecording = c.recording;
            live.hasTestRecording = c.recorded;
            live.isTestRecordingPlaying = c.playing;
        });
        EXPECT_EQ(section.buttons(), c.expected) << c.name;
    }
}

TEST_F(MicrophoneTestSectionTest, PressesCallTheModelAndRecordingDuringPlaybackStartsAfresh) {
    MicrophoneTestSection section(model());
    section.pressRecord();
    model().update([](auto& live) { live.testRecordingAmplitudes = {0.2f, 0.4f}; });
    EXPECT_EQ(section.waveform(), (WaveformView{{0.2f, 0.4f}, true, 0}));
    section.pressRecord();
    model().update([](auto& live) { live.hasTestRecording = true; });
    section.pressPlay();
    EXPECT_TRUE(model().isTestRecordingPlaying());
    // Pressed during playback. The log below holds no call that stops it: the single
    // startTestRecording ends the playback in the fake model and empties the old amplitudes.
    section.pressRecord();
    EXPECT_TRUE(model().isTestRecording());
    EXPECT_FALSE(model().isTestRecordingPlaying());
    EXPECT_TRUE(model().testRecordingAmplitudes().empty());
    std::vector<std::string> names;
    for (const auto& call : model().calls()) names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"startTestRecording", "stopTestRecording", "playTestRecording", "startTestRecording"}));
}

}  // namespace
}  // namespace sonatrasettings

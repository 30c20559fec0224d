#include "runtime/SonatraTestSupport.h"

#include <sonatra/audio/AudioSpeechActivityDetector.h>
#include <sonatra/audio/AudioWAVDecoder.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace sonatra {
namespace {

namespace detector = AudioSpeechActivityDetector;
using Configuration = detector::Configuration;
using Samples = std::vector<std::int16_t>;
using testing::frameOf;

constexpr std::int16_t half = 16384;  // 0.5 of full scale
constexpr double rate = 100;          // 100 Hz keeps windows and durations small numbers

Samples repeated(std::size_t count, std::int16_t value) { return Samples(count, value); }
// +v, -v, +v, ...: RMS and peak v, a crossing between every pair.
Samples alternating(std::size_t count, std::int16_t value) {
    Samples samples;
    for (std::size_t i = 0; i < count; ++i) samples.push_back(i % 2 ? std::int16_t(-value) : value);
    return samples;
}
Samples operator+(Samples first, const Samples& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}
float level(std::int16_t value) { return float(value) / 32768.0f; }

// Everything passes: no floor, no multiple of the noise floor, any crossing rate.
Configuration permissive(double windowSeconds, float minimumZeroCrossingRate = 0) {
    return {windowSeconds, 0, 0, 0, 0, 0, 0, minimumZeroCrossingRate, 1};
}

void expectAnalysis(const AudioSpeechActivityAnalysis& actual, const AudioSpeechActivityAnalysis& expected) {
    EXPECT_EQ(actual.containsSpeech, expected.containsSpeech);
    EXPECT_NEAR(actual.durationSeconds, expected.durationSeconds, 1e-9);
    EXPECT_NEAR(actual.activeDurationSeconds, expected.activeDurationSeconds, 1e-9);
    EXPECT_NEAR(actual.longestActiveDurationSeconds, expected.longestActiveDurationSeconds, 1e-9);
    EXPECT_NEAR(actual.peakAmplitude, expected.peakAmplitude, 1e-6);
    EXPECT_NEAR(actual.averageRMS, expected.averageRMS, 1e-6);
    EXPECT_NEAR(actual.speechLikeFrameRatio, expected.speechLikeFrameRatio, 1e-9);
}

TEST(AudioSpeechActivityDetectorTest, SyntheticClips) {
    struct Case {
        const char* name;
        std::vector<PCMFrame> frames;
        Configuration configuration;
        AudioSpeechActivityAnalysis expected;
    };
    const PCMFrame stereoOpposite = frameOf({half, -half, half, -half}, rate, 2);
    const PCMFrame stereoOneSided = frameOf({half, 0, half, 0}, rate, 2);
    PCMFrame limited = frameOf(repeated(10, half), rate);
    limited.sampleCount = 4;
    PCMFrame unlimited = limited;
    unlimited.sampleCount = 0;
    PCMFrame oddBytes = frameOf(repeated(3, half), rate);
    oddBytes.pcm16LittleEndian.pop_back();
    oddBytes.sampleCount = 3;
    PCMFrame noChannels = frameOf(repeated(2, half), rate, 0);
    const std::int16_t a1 = 328, a2 = 655, a3 = 6554, a4 = 9830;  // 0.01, 0.02, 0.2, 0.3
    const float fourLevels = std::sqrt(
        (level(a3) * level(a3) + level(a1) * level(a1) + level(a4) * level(a4) + level(a2) * level(a2)) / 4);
    Configuration noiseFloor = permissive(0.04);
    noiseFloor.noiseFloorMultiplier = 1.5f;
    Configuration loudOnly = permissive(0.02);
    loudOnly.minimumRMSAmplitude = 0.1f;
    const float stretchesRMS = std::sqrt(level(half) * level(half) * 5 / 6);

    const Case cases[] = {
        {"no frames", {}, permissive(0.02), {}},
        {"only rates of 0", {frameOf(repeated(8, half), 0), frameOf(repeated(8, half), -5)}, permissive(0.02), {}},
        {"the first positive rate counts, earlier frames' samples too",
         {frameOf(repeated(2, half), 0), frameOf(repeated(2, half), rate), frameOf(repeated(2, half), 8000)},
         permissive(0.02),
         {true, 0.06, 0.06, 0.06, 0.5f, 0.5f, 1}},
        {"a clip shorter than a window is one window", {frameOf(repeated(3, half), rate)}, permissive(0.04),
         {true, 0.03, 0.03, 0.03, 0.5f, 0.5f, 1}},
        {"... which a crossing rate floor rejects", {frameOf(repeated(3, half), rate)}, permissive(0.04, 0.1f),
         {true, 0.03, 0, 0, 0.5f, 0.5f, 0}},
        {"opposite stereo channels cancel", {stereoOpposite}, permissive(0.02), {true, 0.02, 0.02, 0.02, 0, 0, 1}},
        {"stereo channels are averaged", {stereoOneSided}, permissive(0.02), {true, 0.02, 0.02, 0.02, 0.25f, 0.25f, 1}},
        {"sampleCount limits the instants read", {limited}, permissive(0.02), {true, 0.04, 0.04, 0.04, 0.5f, 0.5f, 1}},
        {"sampleCount 0 lets the bytes decide", {unlimited}, permissive(0.02), {true, 0.1, 0.1, 0.1, 0.5f, 0.5f, 1}},
        {"an odd byte count drops the half sample", {oddBytes}, permissive(0.02),
         {true, 0.02, 0.02, 0.02, 0.5f, 0.5f, 1}},
        {"a channel count below 1 reads as mono", {noChannels}, permissive(0.02),
         {true, 0.02, 0.02, 0.02, 0.5f, 0.5f, 1}},
        {"+0.5, 0, -0.5 counts no crossing", {frameOf({half, 0, -half}, rate)}, permissive(0.03, 0.5f),
         {true, 0.03, 0, 0, 0.5f, std::sqrt(0.5f * 0.5f * 2 / 3), 0}},
        {"+0.5, -0.5 counts one", {frameOf({half, -half}, rate)}, permissive(0.02, 0.5f),
         {true, 0.02, 0.02, 0.02, 0.5f, 0.5f, 1}},
        {"no crossing is counted between windows", {frameOf({half, half, -half, -half}, rate)},
         permissive(0.02, 0.5f), {true, 0.04, 0, 0, 0.5f, 0.5f, 0}},
        {"a window spans two frames", {frameOf({half}, rate), frameOf({-half}, rate)}, permissive(0.02, 0.5f),
         {true, 0.02, 0.02, 0.02, 0.5f, 0.5f, 1}},
        {"one-sample windows have no crossing rate", {frameOf(alternating(4, half), rate)}, permissive(0.01, 0.001f),
         {true, 0.04, 0, 0, 0.5f, 0.5f, 0}},
        {"the noise floor is the lowest of four windows",
         {frameOf(alternating(4, a3) + alternating(4, a1) + alternating(4, a4) + alternating(4, a2), rate)}, noiseFloor,
         {true, 0.16, 0.12, 0.08, level(a4), fourLevels, 0.75}},
        {"two active stretches",
         {frameOf(alternating(4, half) + repeated(2, 0) + alternating(6, half), rate)}, loudOnly,
         {true, 0.12, 0.1, 0.06, 0.5f, stretchesRMS, 5.0 / 6}},
        {"a window length of NaN is one sample", {frameOf(alternating(4, half), rate)},
         permissive(std::numeric_limits<double>::quiet_NaN(), 0.5f), {true, 0.04, 0, 0, 0.5f, 0.5f, 0}},
        {"a negative window length is one sample", {frameOf(alternating(4, half), rate)}, permissive(-3, 0.5f),
         {true, 0.04, 0, 0, 0.5f, 0.5f, 0}},
        {"a window length of 1e300 covers the whole clip", {frameOf(alternating(40, half), rate)},
         permissive(1e300, 0.5f), {true, 0.4, 0.4, 0.4, 0.5f, 0.5f, 1}},
        {"an infinite window length covers the whole clip", {frameOf(alternating(40, half), rate)},
         permissive(std::numeric_limits<double>::infinity(), 0.5f), {true, 0.4, 0.4, 0.4, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectAnalysis(detector::analyze(c.frames, c.configuration), c.expected);
    }
}

TEST(AudioSpeechActivityDetectorTest, SpeechNeedsEveryOneOfTheFourConditions) {
    // 0.06 s of clip, peak 0.5, 0.04 s active in one run of 0.04 s.
    const std::vector<PCMFrame> clip = {frameOf(alternating(4, half) + repeated(2, 0), rate)};
    struct Case {
        const char* name;
        double clip, speech, consecutive;
        float peak;
        bool containsSpeech;
    };
    const Case cases[] = {
        {"all met exactly", 0.06, 0.04, 0.04, 0.5f, true},
        {"a clip too short", 0.07, 0.04, 0.04, 0.5f, false},
        {"too little speech", 0.06, 0.05, 0.04, 0.5f, false},
        {"no run long enough", 0.06, 0.04, 0.05, 0.5f, false},
        {"a peak too low", 0.06, 0.04, 0.04, 0.51f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Configuration configuration{0.02, c.clip, c.speech, c.consecutive, 0.1f, c.peak, 0, 0, 1};
        EXPECT_EQ(detector::containsSpeech(clip, configuration), c.containsSpeech);
    }
}

TEST(AudioSpeechActivityDetectorTest, EqualValuesHashAlike) {
    const Configuration a = permissive(0.02);
    Configuration b = a;
    EXPECT_EQ(std::hash<Configuration>{}(a), std::hash<Configuration>{}(b));
    b.maximumZeroCrossingRate = 0.5f;
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<Configuration>{}(a), std::hash<Configuration>{}(b));
    const AudioSpeechActivityAnalysis analysis{true, 1, 0.5, 0.25, 0.5f, 0.1f, 0.5};
    AudioSpeechActivityAnalysis other = analysis;
    other.speechLikeFrameRatio = 0.25;
    EXPECT_NE(std::hash<AudioSpeechActivityAnalysis>{}(analysis), std::hash<AudioSpeechActivityAnalysis>{}(other));
}

// The thresholds the voice pipeline runs with.
const Configuration production{0.02, 0.18, 0.16, 0.08, 0.006f, 0.015f, 3.0f, 0.008f, 0.4f};

struct SoxLevels {
    double rms;
    double peak;
};

SoxLevels soxLevels(const std::string& wav) {
    const std::string stat = testing::sox("'" + wav + "' -n stat");
    auto number = [&](const char* label) {
        std::smatch match;
        const std::regex line(std::string(label) + R"(:\s+(-?[0-9.]+))");
        EXPECT_TRUE(std::regex_search(stat, match, line)) << stat;
        return match.empty() ? 0.0 : std::stod(match[1]);
    };
    return {number("RMS +amplitude"),
            std::max(std::fabs(number("Maximum amplitude")), std::fabs(number("Minimum amplitude")))};
}

TEST(AudioSpeechActivityDetectorIntegrationTest, ProductionThresholdsOnRealAudio) {
    platform::testing::TemporaryDirectory folder;
    const std::string spoken = (folder / "spoken.wav").string();
    ASSERT_EQ(platform::testing::runCommand("espeak-ng -w '" + spoken + "' 'hello there'").exitStatus, 0);
    struct Case {
        const char* name;
        std::string soxArguments;  // how sox makes the 16 kHz mono 16-bit clip
        bool containsSpeech;
    };
    const std::string format = " -r 16000 -c 1 -b 16 -e signed-integer ";
    const Case cases[] = {
        {"espeak-ng saying hello there", "'" + spoken + "'" + format + "%s", true},
        {"digital silence", "-n" + format + "%s trim 0 1", false},
        {"white noise", "-n" + format + "%s synth 1 whitenoise vol 0.5", false},
        {"a steady 1 kHz tone", "-n" + format + "%s synth 1 sine 1000 vol 0.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string wav = (folder / "clip.wav").string();
        std::string arguments = c.soxArguments;
        arguments.replace(arguments.find("%s"), 2, "'" + wav + "'");
        testing::sox(arguments);
        const auto frames = AudioWAVDecoder::decode(testing::readFile(wav), 320);
        const AudioSpeechActivityAnalysis analysis = detector::analyze(frames, production);
        EXPECT_EQ(analysis.containsSpeech, c.containsSpeech);
        const SoxLevels levels = soxLevels(wav);
        EXPECT_NEAR(analysis.averageRMS, levels.rms, 1e-4);
        EXPECT_NEAR(analysis.peakAmplitude, levels.peak, 1e-4);
    }
}

}  // namespace
}  // namespace sonatra

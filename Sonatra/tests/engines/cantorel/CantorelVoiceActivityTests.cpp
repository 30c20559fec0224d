/*
 * Feeds synthetic tones to the speaker isolator and the voice activity detector and checks the
 * segments and decisions that come back. Both run over a fake package whose embeddings follow from
 * pitch, so 400 Hz and 800 Hz stand for two speakers. Recordings made with sox serve the enrolment
 * tests, while blocks computed in memory serve the tests where an event's place within a block
 * matters. The fixture's package records its calls, and the tests count them to see what a reset
 * or an unload passed on.
 */
#include "engines/packages/PackageEngineTestSupport.h"

#include <sonatra/audio/AudioWAVDecoder.h>
#include <sonatra/engines/cantorel/CantorelSpeakerIsolator.h>
#include <sonatra/engines/cantorel/CantorelVoiceActivityDetector.h>
#include <sonatra/testing/FakeCantorelPackage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace sonatra {
namespace {

using platform::testing::run;
using testing::failureText;
using Segment = CantorelSpeakerIsolator::Segment;

// A 16 kHz mono block of pieces: a pitch in hertz for `count` samples of tone, 0 for silence.
PCMFrame block(std::vector<std::pair<double, int>> pieces, double rate = 16000, std::int64_t channels = 1) {
    base::Bytes bytes;
    // Runs on across the pieces, so a tone's phase follows from its place in the block. It ends as
    // the block's length in instants, whatever the number of channels.
    std::int64_t instants = 0;
    for (auto [pitch, count] : pieces)
        for (int i = 0; i < count; ++i, ++instants) {
            const double value = pitch > 0 ? 0.5 * std::sin(2 * std::numbers::pi * pitch * static_cast<double>(instants) / rate) : 0;
            for (std::int64_t c = 0; c < channels; ++c) {
                // Only the first channel carries the tone; the others stay silent. The value goes
                // through a signed 16-bit number and is then split low byte first: a peak of 0.5 *
                // 32767 becomes 16383, stored as ff 3f.
                auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(c == 0 ? value * 32767 : 0));
                bytes.push_back(static_cast<std::uint8_t>(sample & 0xff));
                bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
            }
        }
    return {std::move(bytes), rate, channels, instants};
}

class CantorelVoiceActivityIntegrationTest : public ::testing::Test {
protected:
    CantorelVoiceActivityIntegrationTest() { platform::testing::ensureApplication(); }

    // A failure to load leaves run as an exception, which the last test reads as text.
    std::shared_ptr<CantorelSpeakerIsolator> isolator(float threshold) {
        return run(CantorelSpeakerIsolator::make(threshold, {nullptr, nullptr, nullptr, package}));
    }
    // Frames of 20 ms of a sox-made recording: tone bursts of the given pitches, 0.4 s each,
    // each followed by 0.2 s of silence.
    std::vector<PCMFrame> bursts(const std::vector<int>& pitches) {
        std::string command = "sox";
        for (std::size_t i = 0; i < pitches.size(); ++i) {
            auto tone = folder / ("tone" + std::to_string(i) + ".wav");
            // At 16 kHz the tone has 6400 samples and the pad 3200, so one burst fills exactly 30
            // frames of 320.
            auto made = platform::testing::runCommand("sox -n -r 16000 -b 16 -c 1 '" + tone.string() + "' synth 0.4 sine " +
                                                      std::to_string(pitches[i]) + " vol 0.5 pad 0 0.2 2>&1");
            EXPECT_EQ(made.exitStatus, 0) << made.output;
            command += " '" + tone.string() + "'";
        }
        // The finished command reads sox 'tone0.wav' 'tone1.wav' 'bursts.wav': sox joins its
        // inputs in order into the last file named.
        auto joined = folder / "bursts.wav";
        auto made = platform::testing::runCommand(command + " '" + joined.string() + "' 2>&1");
        EXPECT_EQ(made.exitStatus, 0) << made.output;
        std::ifstream file(joined, std::ios::binary);
        return AudioWAVDecoder::decode(base::Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()), 320);
    }
    // Collects at most one segment per frame. Nothing is flushed after the last frame, so speech
    // must end within the frames to be found.
    std::vector<Segment> segments(CantorelSpeakerIsolator& isolator, std::vector<PCMFrame> frames) {
        std::vector<Segment> found;
        for (auto& frame : frames)
            if (auto segment = run(isolator.process(std::move(frame)))) found.push_back(std::move(*segment));
        return found;
    }
    static std::vector<bool> accepted(const std::vector<Segment>& segments) {
        std::vector<bool> flags;
        for (const auto& segment : segments) flags.push_back(segment.accepted);
        return flags;
    }

    platform::testing::TemporaryDirectory folder;
    platform::testing::TemporaryDirectory hub;
    // Declared after hub, whose path it is built from.
    std::shared_ptr<testing::FakeCantorelPackage> package = std::make_shared<testing::FakeCantorelPackage>(hub.path());
};

TEST_F(CantorelVoiceActivityIntegrationTest, TheFirstSpeakerEnrolsAndLaterSegmentsAreMatchedAgainstIt) {
    const float similarity = package->cosineSimilarity(testing::FakeCantorelPackage::embeddingForPitch(400),
                                                       testing::FakeCantorelPackage::embeddingForPitch(800));
    // The last two rows put the threshold exactly on the similarity and one float above it, which
    // pins the comparison as "at least". The first segment is accepted in every row, since it
    // enrols the speaker.
    struct Case {
        const char* name;
        float threshold;
        std::vector<bool> expected;
    } cases[] = {
        {"a far voice refused", 0.95f, {true, true, false}},
        {"a similarity equal to the threshold", similarity, {true, true, true}},
        {"a similarity just below it", std::nextafter(similarity, 2.0f), {true, true, false}},
    };
    // A new isolator for each case, or the voice enrolled in one would be the reference in the
    // next.
    for (const auto& c : cases) {
        auto isolating = isolator(c.threshold);
        EXPECT_FALSE(isolating->hasReferenceSpeaker());
        auto found = segments(*isolating, bursts({400, 400, 800}));
        EXPECT_EQ(accepted(found), c.expected) << c.name;
        EXPECT_TRUE(isolating->hasReferenceSpeaker());
        // The tolerance of 640 samples is two frames either way.
        for (const auto& segment : found) EXPECT_NEAR(segment.samples.size(), 6400.0, 640.0) << c.name << ": about 0.4 s each";
    }
    for (const auto& call : package->calls->all()) EXPECT_FALSE(call.blocking && call.onMainThread) << call.name;
}

TEST_F(CantorelVoiceActivityIntegrationTest, ResetEnrolsTheNextSpeaker) {
    auto isolating = isolator(0.95f);
    EXPECT_EQ(accepted(segments(*isolating, bursts({400}))), (std::vector<bool>{true}));
    run(isolating->reset());
    EXPECT_FALSE(isolating->hasReferenceSpeaker());
    // The roles are now reversed: 800 Hz enrols and 400 Hz, accepted before the reset, is refused.
    EXPECT_EQ(accepted(segments(*isolating, bursts({800, 800, 400}))), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(package->calls->named("vad.reset").size(), 1u);
    run(isolating->unload());
    // Counted over the whole test, so neither the reset nor the processing may release anything;
    // the one unload accounts for both.
    EXPECT_EQ(package->calls->named("release").size(), 2u);
}

TEST_F(CantorelVoiceActivityIntegrationTest, SegmentsFollowTheEventsWithinABlock) {
    // Sizes count whole blocks from the one a segment starts in. In the third row the second
    // segment has 320 samples although its tone has 160, and in the fourth the block of 480 counts
    // in full. The silent block that ends a segment adds nothing.
    struct Case {
        const char* name;
        std::vector<PCMFrame> frames;
        std::vector<std::size_t> segmentSizes;  // in order of the blocks that end them
    } cases[] = {
        {"silence only", {block({{0, 320}}), block({{0, 320}})}, {}},
        {"blocks without events are appended", {block({{400, 320}}), block({{400, 320}}), block({{0, 320}})}, {640}},
        {"an end and a start in one block", {block({{400, 320}}), block({{0, 160}, {400, 160}}), block({{0, 320}})}, {320, 320}},
        {"two ends in one block keep the later", {block({{400, 320}}), block({{0, 160}, {400, 160}, {0, 160}})}, {480}},
        {"a 48 kHz stereo block is cut to 16 kHz mono", {block({{400, 960}}, 48000, 2), block({{0, 320}})}, {320}},
    };
    for (auto& c : cases) {
        // The threshold has no bearing on the sizes, because refused segments are returned as
        // well.
        auto isolating = isolator(0.5f);
        std::vector<std::size_t> sizes;
        for (const auto& segment : segments(*isolating, c.frames)) sizes.push_back(segment.samples.size());
        EXPECT_EQ(sizes, c.segmentSizes) << c.name;
    }
}

TEST_F(CantorelVoiceActivityIntegrationTest, TheDetectorTracksSpeechAcrossBlocksOnlyWhenAsked) {
    // The flags tell, in order, whether speech is on at the end of the block, whether it started
    // in it and whether it ended in it. In the second step speech merely goes on: process, which
    // knows the block's events alone, says false, and processTracked says true.
    struct Step {
        PCMFrame frame;
        VADFrameDecision process, tracked;
    } steps[] = {
        {block({{400, 320}}), {true, true, false}, {true, true, false}},
        {block({{400, 320}}), {false, false, false}, {true, false, false}},
        {block({{400, 160}, {0, 160}}), {false, false, true}, {false, false, true}},
        {block({{400, 160}, {0, 160}}), {false, true, true}, {false, true, true}},
        {block({{0, 320}}), {false, false, false}, {false, false, false}},
    };
    auto plain = run(CantorelVoiceActivityDetector::make({nullptr, nullptr, nullptr, package}));
    auto tracking = run(CantorelVoiceActivityDetector::make({nullptr, nullptr, nullptr, package}));
    int index = 0;
    for (const auto& step : steps) {
        EXPECT_EQ(run(plain->process(step.frame)), step.process) << "step " << index;
        EXPECT_EQ(run(tracking->processTracked(step.frame)), step.tracked) << "step " << index;
        ++index;
    }
    // Leaves the detector in the middle of speech. Without the reset the next tone would give
    // true, false, false, as in the second step.
    run(tracking->processTracked(block({{400, 320}})));
    run(tracking->reset());
    EXPECT_EQ(run(tracking->processTracked(block({{400, 320}}))), (VADFrameDecision{true, true, false})) << "a start again after reset";
}

TEST_F(CantorelVoiceActivityIntegrationTest, WithoutThePackageNothingIsMade) {
    const std::string unavailable = "Cantorel runtime is not available on this platform.";
    EXPECT_EQ(failureText([] { run(CantorelSpeakerIsolator::make(0.5f)); }), unavailable);
    EXPECT_EQ(failureText([] { run(CantorelVoiceActivityDetector::make()); }), unavailable);
    package->failVADLoad = true;
    // The package's own error text must come through unchanged.
    EXPECT_EQ(failureText([&] { isolator(0.5f); }), "The voice-activity model could not be fetched");
}

}  // namespace
}  // namespace sonatra

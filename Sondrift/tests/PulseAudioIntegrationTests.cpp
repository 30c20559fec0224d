// The libpulse backends against a private PulseAudio daemon fed through a pipe source.
#include <sondrift/SiriRemoteAudioCaptureController.h>
#include <sondrift/SystemMicrophoneCapture.h>

#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <sondrift/testing/OpusTestSupport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>

namespace sondrift {
namespace {

using platform::testing::eventually;

// Fixture for the tests against a real server. A controller made by a test is a local of the test
// body, so it is destroyed before these members, which its callbacks write to. `home` is declared
// before `pulse` and so outlives the daemon.
class PulseAudioIntegrationTest : public ::testing::Test {
protected:
    PulseAudioIntegrationTest() { platform::testing::ensureApplication(); }

    // Both callbacks are set before the first refresh, so the snapshot that refresh publishes is
    // recorded. The drain waits for the controller's queue, which lets a test look at the routes
    // as soon as this returns.
    std::unique_ptr<SiriRemoteAudioCaptureController> makeController() {
        auto controller = std::make_unique<SiriRemoteAudioCaptureController>(home.path() / "ring", home.path() / "root");
        controller->setOnSnapshotChanged([this](const AudioCaptureDebugSnapshot& snapshot) {
            std::lock_guard lock(mutex);
            snapshots.push_back(snapshot);
        });
        controller->setOnDecodedAudioFrame([this](const DecodedVoiceAudio& audio) {
            std::lock_guard lock(mutex);
            blocks.push_back(audio);
        });
        controller->refreshRoutes();
        controller->drain();
        return controller;
    }

    // Takes the lock itself, since blocks can arrive while a test polls this. The mutex is not
    // recursive, so call it without holding `mutex`.
    std::int64_t capturedSamples() {
        std::lock_guard lock(mutex);
        std::int64_t total = 0;
        for (const auto& block : blocks) total += block.sampleCount;
        return total;
    }

    // Looks at the newest snapshot alone, so a route that has since vanished does not count.
    // Before the first snapshot the answer is false, which lets it be polled from the start.
    bool latestRoutesHold(const std::string& uid) {
        std::lock_guard lock(mutex);
        if (snapshots.empty()) return false;
        const auto& routes = snapshots.back().availableRoutes;
        return std::any_of(routes.begin(), routes.end(), [&](const auto& route) { return route.uid == uid; });
    }

    platform::testing::ScopedHome home;
    platform::testing::PrivatePulseAudio pulse;
    std::mutex mutex;
    std::vector<AudioCaptureDebugSnapshot> snapshots;
    std::vector<DecodedVoiceAudio> blocks;
};

TEST_F(PulseAudioIntegrationTest, ThePipeSourceIsTheDefaultRoute) {
    const SystemMicrophoneCapture capture(platform::MicrophoneSource::makeDefault());
    // The name is taken from the capture's own answer, so the comparison pins every field but that
    // one. `at(0)` throws on an empty list, which fails the test instead of reading past the end.
    EXPECT_EQ(capture.inputRoutes(), (std::vector<keelbase::AudioInputDevice>{{"pipe", capture.inputRoutes().at(0).name, "pipe", 1, 0,
                                                                               16000, true, keelbase::AudioInputRouteKind::systemMicrophone}}));
}

TEST_F(PulseAudioIntegrationTest, ASecondOfToneArrivesAs16kHzBlocks) {
    auto controller = makeController();
    controller->selectRoute("pipe");
    controller->beginCapture();
    // The begin is queued work. Without this drain the check below, and the tone after it, could
    // come before the capture runs.
    controller->drain();
    ASSERT_TRUE(controller->isCapturing());
    // One second of a 1 kHz sine at half volume, written as the raw 48 kHz 16-bit stereo the pipe
    // source reads. Those 48000 stereo frames must come out as about 16000 samples, so both the
    // rate and the channels are converted on the way.
    const auto sox = platform::testing::runCommand("sox -n -r 48000 -c 2 -b 16 -e signed-integer -t raw '" + pulse.fifo().string() +
                                                   "' synth 1 sine 1000 vol 0.5");
    ASSERT_EQ(sox.exitStatus, 0) << sox.output;
    // The server delivers the second in its own time; once the least a whole second may hold has
    // arrived, the capture ends, and the total counts all that came before the end.
    constexpr double second = 16000, tolerance = 160;
    // Waits for 15840 samples, the lower edge of the range checked below. The upper edge, 16160,
    // can only be judged after the capture has ended.
    ASSERT_TRUE(eventually([&] { return capturedSamples() >= second - tolerance; })) << capturedSamples();
    controller->endCapture();
    // Blocks already queued when the capture ended are handled here, so the total read next no
    // longer grows.
    controller->drain();
    const std::int64_t settled = capturedSamples();

    EXPECT_NEAR(static_cast<double>(settled), second, tolerance);
    std::vector<std::int16_t> samples;
    float peak = 0;
    {
        std::lock_guard lock(mutex);
        for (const auto& block : blocks) {
            const auto some = opus_test::samplesOf(block.pcm16LittleEndian);
            samples.insert(samples.end(), some.begin(), some.end());
            peak = std::max(peak, block.peakLevel);
        }
    }
    // Counting zero crossings gives the pitch without regard to phase or to where the blocks were
    // cut. A wrong sample rate or samples left interleaved would move it.
    EXPECT_NEAR(opus_test::zeroCrossingFrequency(samples), 1000, 50);
    // The sine was made at volume 0.5, so its highest block peak lies near half of full scale.
    EXPECT_NEAR(peak, 0.5, 0.03);
}

TEST_F(PulseAudioIntegrationTest, ANewSourceRefreshesTheRoutes) {
    auto controller = makeController();
    ASSERT_TRUE(latestRoutesHold("pipe"));
    // Loading the module creates a second source. Nothing writes to its pipe and the test asks for
    // no refresh, so the new route can appear only through the controller's own watch on the
    // server.
    const auto loaded = pulse.pactl("load-module module-pipe-source source_name=second file='" + (pulse.folder() / "second").string() +
                                    "' format=s16le rate=48000 channels=2");
    ASSERT_EQ(loaded.exitStatus, 0) << loaded.output;
    EXPECT_TRUE(eventually([&] { return latestRoutesHold("second"); }));
}

TEST_F(PulseAudioIntegrationTest, FailuresCarryTheServersText) {
    // Gives the error's text, or "no error" when the call returns, so a missing failure shows up
    // as a plain mismatch. Exceptions of other types pass through and fail the test.
    const auto errorOf = [](const std::function<void()>& act) {
        try {
            act();
        } catch (const base::Error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    auto source = platform::MicrophoneSource::makeDefault();
    EXPECT_EQ(errorOf([&] { source->start("no-such-source", {}); }), "No such entity");

    // From here to the end of the test the server address names a socket nobody serves. The source
    // is made after the variable is set. Listing devices then yields an empty list, starting
    // throws, and observing reports false.
    platform::testing::ScopedEnvironment nowhere("PULSE_SERVER", "unix:" + (home.path() / "nowhere").string());
    auto unreachable = platform::MicrophoneSource::makeDefault();
    EXPECT_TRUE(unreachable->devices().empty());
    EXPECT_EQ(errorOf([&] { unreachable->start("pipe", {}); }), "Connection refused");
    EXPECT_FALSE(platform::AudioHardware::makeDefault()->observeInputDevices([] {}));
}

}  // namespace
}  // namespace sondrift

#include "AlsaTestSupport.h"

#include <platform/testing/Testing.h>

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace mireluneaudio::testing {
namespace {

using Clock = std::chrono::steady_clock;

// One process loads the module once; its first open fixes the ring and log for the process,
// so the suite shares one folder.
class AlsaCaptureIntegrationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<platform::testing::TemporaryDirectory>();
        const std::string text = alsaConfiguration(ring(), *folder_ / "log");
        snd_input_t* input = nullptr;
        ASSERT_EQ(snd_input_buffer_open(&input, text.data(), ssize_t(text.size())), 0);
        ASSERT_EQ(snd_config_top(&configuration_), 0);
        ASSERT_EQ(snd_config_load(configuration_, input), 0) << text;
        snd_input_close(input);
    }
    static void TearDownTestSuite() {
        snd_config_delete(configuration_);
        folder_.reset();
    }
    static std::filesystem::path ring() { return *folder_ / "ring"; }

    struct PCMCloser {
        void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
    };
    using PCM = std::unique_ptr<snd_pcm_t, PCMCloser>;

    static int open(const char* name, snd_pcm_stream_t stream, PCM& pcm) {
        snd_pcm_t* handle = nullptr;
        const int result = snd_pcm_open_lconf(&handle, name, stream, 0, configuration_);
        pcm.reset(handle);
        return result;
    }

    static std::unique_ptr<platform::testing::TemporaryDirectory> folder_;
    static snd_config_t* configuration_;
};

std::unique_ptr<platform::testing::TemporaryDirectory> AlsaCaptureIntegrationTest::folder_;
snd_config_t* AlsaCaptureIntegrationTest::configuration_ = nullptr;

TEST_F(AlsaCaptureIntegrationTest, ASecondOfCaptureIsSilentWhilePrimingThenCarriesTheTone) {
    struct Case {
        const char* name;
        snd_pcm_access_t access;
        snd_pcm_sframes_t (*read)(snd_pcm_t*, void*, snd_pcm_uframes_t);
    };
    // Reads into the program's buffer, and through the mapping ALSA emulates over the device.
    const Case cases[] = {
        {"mirelune", SND_PCM_ACCESS_RW_INTERLEAVED, snd_pcm_readi},
        {"mirelune_raw", SND_PCM_ACCESS_MMAP_INTERLEAVED, snd_pcm_mmap_readi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToneWriter writer(ring());
        PCM pcm;
        ASSERT_EQ(open(c.name, SND_PCM_STREAM_CAPTURE, pcm), 0);
        // 128 ms of buffer gives periods of 512 frames, the size the device publishes.
        ASSERT_EQ(snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16_LE, c.access, 1, 16000, 1, 128000), 0);
        std::vector<std::int16_t> samples(16000);
        const auto started = Clock::now();
        for (std::size_t read = 0; read < samples.size();) {
            const snd_pcm_sframes_t frames = c.read(pcm.get(), samples.data() + read, samples.size() - read);
            ASSERT_GT(frames, 0) << snd_strerror(int(frames));
            read += std::size_t(frames);
        }
        const auto elapsed = Clock::now() - started;
        EXPECT_GE(elapsed, std::chrono::milliseconds(900)) << "the device ran ahead of the clock";

        const auto silentUntil = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        const auto silentFrames = silentUntil - samples.begin();
        // The priming ends when 3200 frames are buffered; by then the program may lag by up to two periods.
        EXPECT_GE(silentFrames, 3200 - 2 * 512) << "audio before the priming";
        EXPECT_LE(silentFrames, 3200 + 2 * 512) << "the priming took too long";
        const std::span<const std::int16_t> tone(samples.data() + 5000, samples.size() - 5000);
        EXPECT_NEAR(zeroCrossingFrequency(tone, 16000), toneFrequency, 5.0);
    }
}

TEST_F(AlsaCaptureIntegrationTest, TheRawDeviceTakesOnlyItsRateThePlugLayerConverts) {
    struct Case {
        const char* name;
        unsigned channels;
        unsigned rate;
        bool accepted;
    };
    const Case cases[] = {
        {"mirelune_raw", 1, 16000, true},
        {"mirelune_raw", 1, 44100, false},
        {"mirelune_raw", 2, 16000, false},
        {"mirelune", 2, 44100, true},
        {"mirelune", 1, 8000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.rate));
        PCM pcm;
        ASSERT_EQ(open(c.name, SND_PCM_STREAM_CAPTURE, pcm), 0);
        const int result =
            snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, c.channels, c.rate, 1, 500000);
        EXPECT_EQ(result == 0, c.accepted) << snd_strerror(result);
    }
}

TEST_F(AlsaCaptureIntegrationTest, APlaybackOpenFails) {
    for (const char* name : {"mirelune_raw", "mirelune"}) {
        SCOPED_TRACE(name);
        PCM pcm;
        EXPECT_EQ(open(name, SND_PCM_STREAM_PLAYBACK, pcm), -EINVAL);
    }
}

}  // namespace
}  // namespace mireluneaudio::testing

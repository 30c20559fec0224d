#pragma once

#include <platform/testing/Testing.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>

namespace mireluneaudio::testing {

// The built module, as the build tree places it beside the test executable's folder.
inline std::filesystem::path pluginPath() {
    return (platform::testing::executableDirectory() / MIRELUNE_PLUGIN_FROM_BIN).lexically_normal();
}

// The application's own ring writer, fed a 440 Hz tone in 20 ms blocks at the pace of a capture
// on a thread of its own until it is destroyed; then it ends the capture.
class ToneWriter {
public:
    explicit ToneWriter(std::filesystem::path ring);
    ~ToneWriter();
    ToneWriter(const ToneWriter&) = delete;
    ToneWriter& operator=(const ToneWriter&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
    std::thread thread_;
};

constexpr double toneFrequency = 440.0;

// The frequency of a tone from its zero crossings: half the sign changes per second.
double zeroCrossingFrequency(std::span<const std::int16_t> samples, double sampleRate, int channels = 1);

// The ALSA definitions of the two PCMs over the built module, with a private ring and log.
std::string alsaConfiguration(const std::filesystem::path& ring, const std::filesystem::path& log);

}  // namespace mireluneaudio::testing

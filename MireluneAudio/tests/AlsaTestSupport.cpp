#include "AlsaTestSupport.h"

#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <base/Resources.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>


namespace mireluneaudio::testing {

struct ToneWriter::State {
    explicit State(std::filesystem::path path) : ring(std::move(path)) {}
    sondrift::SiriRemoteVirtualMicrophoneWriter ring;
    std::atomic<bool> stop{false};
};

ToneWriter::ToneWriter(std::filesystem::path ring) : state_(std::make_unique<State>(std::move(ring))) {
    thread_ = std::thread([state = state_.get()] {
        constexpr int blockFrames = 320;
        sondrift::DecodedVoiceAudio block{std::vector<std::uint8_t>(2 * blockFrames), 16000, 1, blockFrames, 0.25f};
        auto deadline = std::chrono::steady_clock::now();
        std::uint64_t frame = 0;
        state->ring.beginCapture();
        while (!state->stop) {
            for (int k = 0; k < blockFrames; ++k) {
                const auto sample =
                    std::int16_t(8000 * std::sin(2 * std::numbers::pi * toneFrequency * double(frame++) / 16000));
                std::memcpy(block.pcm16LittleEndian.data() + 2 * k, &sample, 2);
            }
            state->ring.append(block);
            deadline += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(deadline);
        }
        state->ring.endCapture();
    });
}

ToneWriter::~ToneWriter() {
    state_->stop = true;
    thread_.join();
}

double zeroCrossingFrequency(std::span<const std::int16_t> samples, double sampleRate, int channels) {
    int crossings = 0;
    int previous = 0;
    for (std::size_t i = 0; i < samples.size(); i += std::size_t(channels)) {
        const int sign = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
        if (sign != 0 && previous != 0 && sign != previous) ++crossings;
        if (sign != 0) previous = sign;
    }
    const double seconds = double(samples.size() / std::size_t(channels)) / sampleRate;
    return crossings / 2.0 / seconds;
}

std::string alsaConfiguration(const std::filesystem::path& ring, const std::filesystem::path& log) {
    const auto shipped = base::Resources::path("MireluneAudio", "60-mirelune.conf");
    if (!shipped) throw std::runtime_error("the MireluneAudio resources are not built");
    std::ifstream file(*shipped);
    std::ostringstream text;
    text << "pcm_type.mirelune { lib \"" << pluginPath().string() << "\" }\n" << file.rdbuf() << "\n"
         << "pcm.mirelune_raw.ring \"" << ring.string() << "\"\n"
         << "pcm.mirelune_raw.log \"" << log.string() << "\"\n";
    return text.str();
}

}  // namespace mireluneaudio::testing

// The package engines convert a whole recording once per request, before inference starts, so
// 30 s of captured audio must convert in about a millisecond.
#include <sonatra/engines/cantorel/CantorelAudioBridge.h>
#include <sonatra/models/CoreWhisperModelSupport.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// 30 s of a tone in 20 ms frames.
std::vector<sonatra::PCMFrame> recording(double rate, std::int64_t channels) {
    // Instants per 20 ms frame: 320 at 16000, 960 at 48000.
    const auto instants = static_cast<std::int64_t>(rate / 50);
    std::vector<sonatra::PCMFrame> frames;
    for (int f = 0; f < 1500; ++f) {
        base::Bytes bytes;
        bytes.reserve(static_cast<std::size_t>(instants * channels * 2));
        for (std::int64_t i = 0; i < instants; ++i)
            for (std::int64_t c = 0; c < channels; ++c) {
                // The instant counts on across frames (`i + f * instants`), so the tone has no
                // jump at frame borders. Each channel gets the same sample, interleaved. Going
                // through int16 to uint16 keeps the bit pattern of negative values: -2 becomes
                // 0xFFFE, stored low byte first as FE, FF.
                auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(0.05 * static_cast<double>(i + f * instants))));
                bytes.push_back(static_cast<std::uint8_t>(sample & 0xff));
                bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
            }
        frames.push_back({std::move(bytes), rate, channels, instants});
    }
    return frames;
}

void BM_PcmFramesToFloatArray30sMono16k(benchmark::State& state) {
    // Built before the loop, so only the conversion is timed.
    const auto frames = recording(16000, 1);
    for (auto _ : state) benchmark::DoNotOptimize(sonatra::CoreWhisperModelSupport::pcmFramesToFloatArray(frames));
}
BENCHMARK(BM_PcmFramesToFloatArray30sMono16k)->Unit(benchmark::kMillisecond);

// The heaviest input here: 1500 frames of 960 instants in two channels make 2,880,000 samples, six
// times the 480,000 of the mono case.
void BM_PcmFramesToFloat32From30sStereo48k(benchmark::State& state) {
    const auto frames = recording(48000, 2);
    for (auto _ : state) benchmark::DoNotOptimize(sonatra::CantorelAudioBridge::pcmFramesToFloat32(frames, 16000));
}
BENCHMARK(BM_PcmFramesToFloat32From30sStereo48k)->Unit(benchmark::kMillisecond);

// The frames already have the rate asked for, which makes this the baseline for the 48 kHz stereo
// case.
void BM_PcmFramesToFloat32From30sMono16k(benchmark::State& state) {
    const auto frames = recording(16000, 1);
    for (auto _ : state) benchmark::DoNotOptimize(sonatra::CantorelAudioBridge::pcmFramesToFloat32(frames, 16000));
}
BENCHMARK(BM_PcmFramesToFloat32From30sMono16k)->Unit(benchmark::kMillisecond);

}  // namespace

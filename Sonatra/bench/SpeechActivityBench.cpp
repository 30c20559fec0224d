// The voice pipeline analyses every recording before transcribing it: a minute of audio must
// take well under 10 ms.
#include <sonatra/audio/AudioSpeechActivityDetector.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace {

// 60 s of 16 kHz mono in 20 ms frames: a tone that comes and goes over a little noise.
std::vector<sonatra::PCMFrame> minuteOfAudio() {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 200);
    std::vector<sonatra::PCMFrame> frames;
    std::int64_t instant = 0;
    for (int frameIndex = 0; frameIndex < 3000; ++frameIndex) {
        std::vector<std::int16_t> samples(320);
        for (auto& sample : samples) {
            const double voice = (instant / 8000) % 2 ? 6000 * std::sin(2 * std::numbers::pi * 220 * instant / 16000.0) : 0;
            sample = std::int16_t(voice + noise(random));
            ++instant;
        }
        sonatra::PCMFrame frame{base::Bytes(640), 16000, 1, 320};
        std::memcpy(frame.pcm16LittleEndian.data(), samples.data(), 640);
        frames.push_back(std::move(frame));
    }
    return frames;
}

void analyzeOneMinute(benchmark::State& state) {
    const auto frames = minuteOfAudio();
    const sonatra::AudioSpeechActivityDetector::Configuration production{0.02, 0.18, 0.16, 0.08, 0.006f,
                                                                         0.015f, 3.0f, 0.008f, 0.4f};
    for (auto _ : state) benchmark::DoNotOptimize(sonatra::AudioSpeechActivityDetector::analyze(frames, production));
    state.SetLabel("60 s of 16 kHz mono");
}
BENCHMARK(analyzeOneMinute)->Unit(benchmark::kMillisecond);

}  // namespace

#include "TerminalTranscript.h"

#include <mirelunefeature/TerminalScreenRenderer.h>
#include <mirelunefeature/VTermTerminalEmulator.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 4096 bytes of coloured listing output, as `ls --color` or a compiler prints it.
std::string colouredChunk() {
    std::string chunk;
    int index = 0;
    while (chunk.size() < 4096) {
        chunk += "\x1b[0" + std::string(index % 3 ? ";34m" : ";1;32m") + "entry-" + std::to_string(index) + "\x1b[0m  ";
        if (++index % 6 == 0) chunk += "\r\n";
    }
    chunk.resize(4096);
    return chunk;
}

// Everything one chunk costs the session: feed, render of 120 x 30, transcript cleaning and the
// append to a transcript already at its cap.
void BM_ColouredChunk(benchmark::State& state) {
    const std::string chunk = colouredChunk();
    auto terminal = mirelunefeature::VTermTerminalEmulator::create(120, 30, 16384);
    mirelunefeature::TerminalTranscript transcript;
    while (transcript.text().size() < mirelunefeature::TerminalTranscript::defaultLimit) transcript.append(chunk);
    for (auto _ : state) {
        terminal->write(chunk);
        benchmark::DoNotOptimize(mirelunefeature::renderScreenNonisolated(terminal->renderState()));
        transcript.append(chunk);
    }
}
BENCHMARK(BM_ColouredChunk)->Unit(benchmark::kMicrosecond);

// The parts of a chunk's cost, to see which one grows.
void BM_FeedAndRender(benchmark::State& state) {
    const std::string chunk = colouredChunk();
    auto terminal = mirelunefeature::VTermTerminalEmulator::create(120, 30, 16384);
    for (auto _ : state) {
        terminal->write(chunk);
        benchmark::DoNotOptimize(mirelunefeature::renderScreenNonisolated(terminal->renderState()));
    }
}
BENCHMARK(BM_FeedAndRender)->Unit(benchmark::kMicrosecond);

void BM_TranscriptCleaning(benchmark::State& state) {
    const std::string chunk = colouredChunk();
    for (auto _ : state) benchmark::DoNotOptimize(mirelunefeature::TerminalTranscript::cleaned(chunk));
}
BENCHMARK(BM_TranscriptCleaning)->Unit(benchmark::kMicrosecond);

}  // namespace

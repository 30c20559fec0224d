// Every realtime update runs a merge, so a long transcript must merge well within a frame.
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> words = {"the",   "meeting", "starts", "at",   "nine",  "tomorrow", "and",   "we",
                                        "should", "review",  "every",  "open", "issue", "before",   "lunch", "time"};

std::string transcript(std::size_t characters, std::size_t seed) {
    std::string text;
    for (std::size_t i = seed; text.size() < characters; ++i) {
        if (!text.empty()) text += ' ';
        text += words[(i * 7 + i / 5) % words.size()];
    }
    text.resize(characters);
    return text;
}

// A 2,000-character transcript and a 600-character update that restates its last part with
// other words, as a recogniser's revised hypothesis does.
void BM_MergeCumulativeRevision(benchmark::State& state) {
    const std::string current = transcript(2000, 0);
    std::string revision = current.substr(current.size() - 450) + " " + transcript(149, 3);
    revision.replace(100, 8, "revised ");
    for (auto _ : state) benchmark::DoNotOptimize(sonatra::RealtimeTranscriptAccumulator::merge(current, revision));
}
BENCHMARK(BM_MergeCumulativeRevision)->Unit(benchmark::kMillisecond);

// The same revision with its last words changed, so no overlap is found and every check runs.
void BM_MergeRevisionWithoutOverlap(benchmark::State& state) {
    const std::string current = transcript(2000, 0);
    std::string revision = current.substr(current.size() - 600);
    revision.replace(revision.size() - 12, 12, "and then som");
    for (auto _ : state) benchmark::DoNotOptimize(sonatra::RealtimeTranscriptAccumulator::merge(current, revision));
}
BENCHMARK(BM_MergeRevisionWithoutOverlap)->Unit(benchmark::kMillisecond);

}  // namespace

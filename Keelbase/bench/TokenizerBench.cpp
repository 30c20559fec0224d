// The statistics pages count the words of whole histories, so one transcript must count fast.
#include <keelbase/history/VoiceOperationTokenizer.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 1,000 counted words, English sentences alternating with unspaced Chinese ones.
std::string mixedTranscript() {
    const std::string english = "Please move the quarterly report into the shared folder and send Maria a short summary today. ";
    const std::string chinese = "我们明天下午三点在会议室讨论新项目的预算和时间安排。";
    std::string text;
    while (keelbase::VoiceOperationTokenizer::wordCount(text) < 1000) text += english + chinese;
    return text;
}

void BM_WordCountMixedTranscript(benchmark::State& state) {
    const std::string text = mixedTranscript();
    for (auto _ : state) benchmark::DoNotOptimize(keelbase::VoiceOperationTokenizer::wordCount(text));
    state.counters["words"] = static_cast<double>(keelbase::VoiceOperationTokenizer::wordCount(text));
}
BENCHMARK(BM_WordCountMixedTranscript)->Unit(benchmark::kMicrosecond);

}  // namespace

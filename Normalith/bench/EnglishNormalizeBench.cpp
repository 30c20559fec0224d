// The time of English sentences through the entry, with the processor built once: one sentence
// at a time, and one transcript of many sentences, whose cost per sentence stays flat as it grows.
#include <normalith/Normalith.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> transcripts = {
    "the total came to thirty five dollars and twenty cents",
    "please transfer two million dollars by friday",
    "sales grew by fifty percent in the second quarter",
    "we met on may fifth twenty twenty at the station",
    "the contract starts on the first of june nineteen ninety nine",
    "let us meet at quarter past three pm in the lobby",
    "the train leaves at seven oh five tomorrow morning",
    "call me at five five five one two three four five six seven",
    "my ssn is one two three four five six seven eight nine",
    "write to jane dot doe at example dot com before noon",
    "the site is www dot example dot org slash help",
    "she finished twenty first out of one hundred and five runners",
    "it costs five yen or about four cents",
    "the meeting moved to eleven o'clock on the third of march",
    "dial four four double five triple one two three",
    "version two point five billion downloads so far",
    "it was minus five degrees at half past six a m",
    "i have five apples and two oranges",
    "the conference is on january twenty first twenty twenty four",
    "there is nothing to normalise in this sentence at all",
};

void BM_EnglishSentences(benchmark::State& state) {
    normalith::Normalith::normalize("warm up", "en");
    std::size_t sentences = 0;
    for (auto _ : state) {
        for (const auto& transcript : transcripts) benchmark::DoNotOptimize(normalith::Normalith::normalize(transcript, "en"));
        sentences += transcripts.size();
    }
    state.counters["per sentence"] = benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnglishSentences);

// `count` of the sentences above in turn from the one at `first`, each closed by a full stop.
std::string transcriptOf(std::size_t count, std::size_t first) {
    std::string transcript;
    for (std::size_t i = 0; i < count; ++i) transcript += (i > 0 ? " " : "") + transcripts[(first + i) % transcripts.size()] + ".";
    return transcript;
}

// Each iteration starts the transcript at the next sentence, so that a transcript of one sentence
// costs what an average sentence does.
void BM_EnglishTranscript(benchmark::State& state) {
    const auto sentences = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> starts;
    for (std::size_t first = 0; first < transcripts.size(); ++first) starts.push_back(transcriptOf(sentences, first));
    normalith::Normalith::normalize("warm up", "en");
    std::size_t iteration = 0;
    for (auto _ : state) benchmark::DoNotOptimize(normalith::Normalith::normalize(starts[iteration++ % starts.size()], "en"));
    // Inverted, a rate of a millionth of the sentences each iteration reads microseconds a sentence.
    state.counters["per_sentence_us"] =
        benchmark::Counter(static_cast<double>(sentences) / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnglishTranscript)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

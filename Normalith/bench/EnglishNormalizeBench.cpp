// The time of one English sentence through the entry, with the processor built once.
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

}  // namespace

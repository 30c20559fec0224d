#include <hanzary/OpenCC.h>

#include "../src/DictionaryText.h"
#include "../src/ResourceFile.h"

#include <base/Resources.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using hanzary::OpenCC;
using hanzary::OpenCCMode;

std::filesystem::path dataRoot() {
    const auto root = base::Resources::directory("Hanzary");
    if (!root) throw std::runtime_error("Hanzary's resources are not built");
    return *root;
}

// About a mebibyte of Simplified text: the phrase keys of s2t, joined by full-width commas.
std::string simplifiedText() {
    static constexpr std::size_t size = 1 << 20;
    const std::string phrases = hanzary::readUtf8File(dataRoot() / "dictionary/STPhrases.txt");
    std::string text;
    while (text.size() < size)
        hanzary::forEachDictionaryLine(phrases, [&](std::string_view key, std::string_view) {
            if (text.size() >= size) return;
            text += key;
            text += "，";
        });
    return text;
}

// Conversion throughput once the converter is built (the bound is 2 MiB a second on one core).
void BM_ConvertSimplifiedToTraditional(benchmark::State& state) {
    const std::string text = simplifiedText();
    benchmark::DoNotOptimize(OpenCC::shared().convert("头", OpenCCMode::s2t));
    for (auto _ : state) benchmark::DoNotOptimize(OpenCC::shared().convert(text, OpenCCMode::s2t));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ConvertSimplifiedToTraditional)->Unit(benchmark::kMillisecond);

// The first transcript after start: finding and reading s2t's configuration and dictionaries
// (the bound is 100 ms).
void BM_FirstLoadOfSimplifiedToTraditional(benchmark::State& state) {
    const auto root = dataRoot();
    for (auto _ : state) {
        OpenCC service(root);
        benchmark::DoNotOptimize(service.convert("头", OpenCCMode::s2t));
    }
}
BENCHMARK(BM_FirstLoadOfSimplifiedToTraditional)->Unit(benchmark::kMillisecond);

}  // namespace

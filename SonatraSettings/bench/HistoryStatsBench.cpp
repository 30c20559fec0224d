#include <sonatrasettings/history/StatsModelBrandLogo.h>
#include <sonatrasettings/history/StatsWordCloud.h>
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <base/Calendar.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<keelbase::VoiceOperationHistoryEntry> mixedEntries(std::size_t count, base::Date now) {
    const std::vector<std::string> sentences = {
        "please schedule the design review with the whole team for tomorrow morning and send everyone the agenda beforehand "
        "so that we can go through the open questions quickly",
        "明天上午十点我们在会议室讨论新的产品设计方案请大家提前准备好材料并且把问题整理出来发给我",
        "remind me to call the bank about the mortgage papers and then 帮我把这份报告翻译成英文 before the meeting ends today",
    };
    std::vector<keelbase::VoiceOperationHistoryEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        keelbase::VoiceOperationHistoryEntry entry;
        entry.id = base::UUID::random();
        entry.kind = i % 2 ? keelbase::VoiceOperationHistoryKind::polishedRecognition : keelbase::VoiceOperationHistoryKind::rawRecognition;
        entry.createdAt = now.addingSeconds(-2400.0 * static_cast<double>(i));
        entry.originalTranscript = entry.finalText = sentences[i % sentences.size()];
        entry.asrModelID = "whisper-large-v" + std::to_string(i % 4);
        entry.modelID = "gpt-4o-mini-" + std::to_string(i % 7);
        entry.speechDurationSeconds = 3.5 + static_cast<double>(i % 9);
        entry.promptDurationMilliseconds = 400 + static_cast<std::int64_t>(i % 300);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The page computes both on every change of its entries or range, over every entry of the
// month. Should stay below 50 ms for 1,000 entries of about 30 words.
void BM_SummaryAndTopWordsOfAThousandEntries(benchmark::State& state) {
    const auto calendar = *base::Calendar::withTimeZone("Europe/Berlin");
    const base::Date now = base::Date::fromUnixSeconds(1781078400);
    const auto entries = mixedEntries(1000, now);
    for (auto _ : state) {
        const sonatrasettings::VoiceOperationStatsSummary summary(entries, sonatrasettings::StatsTimeRange::month, calendar, now);
        benchmark::DoNotOptimize(summary.inputWords);
        benchmark::DoNotOptimize(sonatrasettings::StatsWordCloud::topWords(entries));
    }
}
BENCHMARK(BM_SummaryAndTopWordsOfAThousandEntries)->Unit(benchmark::kMillisecond);

// Every ranking row does this at every draw. Should stay below 5 µs once the logo is cached.
void BM_BrandLogoOfACachedModel(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps its arguments for its lifetime.
    static int argc = 1;
    static char name[] = "SonatraSettingsBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    const std::string label = "nvidia/parakeet-tdt-0.6b-v2";
    if (!sonatrasettings::StatsModelBrandLogoImageStore::image("nvidia")) state.SkipWithError("the nvidia logo is missing");
    for (auto _ : state) {
        const auto asset = sonatrasettings::StatsModelBrandLogo::assetName(label);
        benchmark::DoNotOptimize(sonatrasettings::StatsModelBrandLogoImageStore::image(std::string(*asset)));
    }
}
BENCHMARK(BM_BrandLogoOfACachedModel)->Unit(benchmark::kMicrosecond);

}  // namespace

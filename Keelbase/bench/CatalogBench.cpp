#include <keelbase/languages/ASRLanguageCapabilityResolver.h>
#include <keelbase/settings/SonatraDefaults.h>

#include "../src/catalogue/TranscriptionProviderCatalogBuilder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace keelbase;

// Assembling all rows from the once-built options and cloud rows: what the first read costs
// after the shared pieces exist (the bound is a millisecond).
void BM_BuildCatalogRows(benchmark::State& state) {
    benchmark::DoNotOptimize(detail::buildTranscriptionProviders());
    for (auto _ : state) {
        auto rows = detail::buildTranscriptionProviders();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_BuildCatalogRows)->Unit(benchmark::kMicrosecond);

// The language capability of every row over both transports, with each row's default model.
void BM_CapabilityOfEveryRow(benchmark::State& state) {
    const auto& rows = SonatraDefaults::transcriptionProviders();
    for (auto _ : state) {
        for (const auto& row : rows) {
            std::optional<std::string> model;
            if (const auto* cloud = row.backend.cloudProvider()) model = cloud->defaultBatchModel;
            benchmark::DoNotOptimize(ASRLanguageCapabilityResolver::capability(row, ASRTranscriptionTransport::batch, model));
            benchmark::DoNotOptimize(ASRLanguageCapabilityResolver::capability(row, ASRTranscriptionTransport::realtime, model));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()) * 2);
}
BENCHMARK(BM_CapabilityOfEveryRow);

}  // namespace

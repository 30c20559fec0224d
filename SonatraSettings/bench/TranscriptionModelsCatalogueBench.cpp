#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPageModel.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <base/Text.h>

#include <benchmark/benchmark.h>

namespace {

using sonatrasettings::TranscriptionModelsSettingsPageModel;
using sonatrasettings::TranscriptionModelsTab;

// The values one redraw of the catalogue works out, over the built-in catalogue with a search
// text and a few installed models: every list and count of both tabs, the sub-sections and the
// language options. The text changes at every redraw, as it does while someone types, so no
// answer of the previous one is reused. Should stay below 5 ms.
void BM_CatalogueRedrawDerivedValues(benchmark::State& state) {
    base::setCollationLocale("en");
    sonatrasettings::testing::FakeModelHarness harness;
    auto container = sonatrasettings::SonatraSettingsContainerState::make();
    TranscriptionModelsSettingsPageModel page(harness.model(), container, TranscriptionModelsTab::local, "en",
                                              TranscriptionModelsSettingsPageModel::builtInCatalogue(), &harness.defaults());
    int installed = 0;
    harness.model().update([&](auto& live) {
        for (const auto& row : page.localProviders()) {
            if (installed++ == 4) break;
            auto model = keelbase::LocalTranscriptionModelState::missing(row.backend.localModel()->id);
            model.isDownloaded = true;
            live.localModelStates[model.modelID] = model;
        }
    });
    const std::string queries[] = {"whisper", "whispe"};
    std::size_t redraw = 0;
    for (auto _ : state) {
        page.searchText = queries[redraw++ % 2];
        benchmark::DoNotOptimize(page.filteredInstalledLocalProviderItems());
        benchmark::DoNotOptimize(page.filteredAvailableLocalProviderItems());
        benchmark::DoNotOptimize(page.filteredAppleLocalProviderItems());
        benchmark::DoNotOptimize(page.configuredCloudProviders());
        benchmark::DoNotOptimize(page.availableCloudProviders());
        benchmark::DoNotOptimize(page.installedLocalCount());
        benchmark::DoNotOptimize(page.verifiedCloudCount());
        benchmark::DoNotOptimize(page.localSubSections());
        benchmark::DoNotOptimize(page.cloudSubSections());
        benchmark::DoNotOptimize(page.languageFilterOptions());
    }
    base::setCollationLocale("");
}
BENCHMARK(BM_CatalogueRedrawDerivedValues)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <sonatrasettings/aiproviders/AIProviderModelListing.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using keelbase::AIModelReference;

// One draw of the provider's model list: 300 models under 13 owners and 7 families (20 tags), a query and two selected
// tags; listing, favourites, grouping and the chip bar's order and counts. Half a 60 Hz frame,
// 8 ms, is the budget.
void BM_ModelListingOf300Models(benchmark::State& state) {
    sonatrasettings::AIProviderModelListInputs inputs;
    for (int i = 0; i < 300; ++i) {
        const std::string owner = "owner" + std::to_string(i % 13);
        const std::string id = owner + "/family" + std::to_string(i % 7) + "-" + std::to_string(i) + "b-instruct";
        inputs.discoveredModels.push_back({id, "Model " + std::to_string(i) + " Instruct", "p", true, 128000});
    }
    inputs.currentFilterTags = sonatrasettings::AIProvidersSettingsPageModel::extractFilterTags(inputs.discoveredModels);
    inputs.modelSearchQuery = "fam1";
    inputs.selectedFilters = {"owner3", "family1"};
    inputs.favorites = {inputs.discoveredModels[3].id, inputs.discoveredModels[31].id};
    inputs.selectedModelID = inputs.discoveredModels[51].id;
    for (auto _ : state) benchmark::DoNotOptimize(sonatrasettings::AIProviderModelListing::make(inputs));
}
BENCHMARK(BM_ModelListingOf300Models)->Unit(benchmark::kMillisecond);

}  // namespace

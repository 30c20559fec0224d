/*
 * Times render alone: the panel, its models, query and filters are set up once before the loop, on
 * in-memory defaults so that favourites stored on the machine cannot affect the result.
 */
#include <scoutlane/ModelSearchPanel.h>

#include <platform/testing/InMemoryDefaults.h>

#include <benchmark/benchmark.h>

namespace {

using keelbase::AIModelReference;

std::vector<AIModelReference> providerModels(int count) {
    const char* organisations[] = {"acme", "borealis", "zephyr", "nimbus", "quartz"};
    const char* families[] = {"zeta", "orca", "nova", "pulse", "echo", "terra", "flux"};
    const char* suffixes[] = {"mini", "large", "instruct", "preview", "chat"};
    std::vector<AIModelReference> models;
    for (int i = 0; i < count; ++i) {
        // For i = 1 this gives "borealis/orca-1-large-1", the id the benchmark binds as selected,
        // so the selection exists in the list. The trailing i keeps ids unique; organisation and
        // suffix both cycle by 5, so acme is always paired with mini.
        const std::string id = std::string(organisations[i % 5]) + "/" + families[i % 7] + "-" +
                               std::to_string(i % 13) + "-" + suffixes[i % 5] + "-" + std::to_string(i);
        models.push_back({id, "Model " + std::to_string(i) + " " + families[i % 7], "P"});
    }
    return models;
}

// One drawing of a 2,000-model provider with a 4-character query and two chips on: should stay
// well inside a 60 Hz frame (below 4 ms).
void BM_RenderTwoThousandModels(benchmark::State& state) {
    auto defaults = platform::testing::inMemoryDefaults();
    scoutlane::ModelSearchPanelInputs inputs{
        providerModels(2000), {{"P", "Provider", 2000}},
        platform::ui::Binding<std::optional<std::string>>::constant("borealis/orca-1-large-1"), "P", nullptr};
    scoutlane::ModelSearchPanel panel(inputs, *defaults);
    panel.update(inputs);
    panel.setSearchQuery("zm1i");
    panel.toggleFilter("acme");
    panel.toggleFilter("zeta");
    for (auto _ : state) {
        auto rendering = panel.render();
        // Uses the result so that the optimiser cannot drop the work that produced it.
        benchmark::DoNotOptimize(rendering.listItems.data());
    }
}
BENCHMARK(BM_RenderTwoThousandModels)->Unit(benchmark::kMillisecond);

}  // namespace

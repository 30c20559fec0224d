/*
 * Times one load and one save of the built-in default settings. The load reads defaults opened on
 * a file in a temporary folder and filled once before the loop, while the save writes to in-memory
 * defaults.
 */
#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <platform/UserDefaults.h>
#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

namespace {

namespace SonatraSettingsPersistence = mirelunestorage::SonatraSettingsPersistence;

// The transcript cleanup loads the settings afresh for every transcript.
void BM_LoadSavedDefaultSettings(benchmark::State& state) {
    platform::testing::ensureApplication();
    platform::testing::TemporaryDirectory folder;
    auto defaults = platform::UserDefaults::atFile(folder / "defaults.json");
    SonatraSettingsPersistence::save(keelbase::SonatraSettings::defaultSettings(), *defaults);
    // Flushed ahead of the loop, so that writing the saved values is not left to the timed part.
    defaults->flush();
    for (auto _ : state) benchmark::DoNotOptimize(SonatraSettingsPersistence::load(*defaults));
}
BENCHMARK(BM_LoadSavedDefaultSettings)->Unit(benchmark::kMillisecond);

void BM_SaveDefaultSettings(benchmark::State& state) {
    auto defaults = platform::testing::inMemoryDefaults();
    const auto settings = keelbase::SonatraSettings::defaultSettings();
    // From the second round on, the save replaces values that are already equal.
    for (auto _ : state) SonatraSettingsPersistence::save(settings, *defaults);
}
BENCHMARK(BM_SaveDefaultSettings)->Unit(benchmark::kMillisecond);

}  // namespace

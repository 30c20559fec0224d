#include <mirelunefeature/AnalyticsUsageAggregator.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

namespace {

// One counted press, as the dashboard makes it on the main thread for every button pressed:
// the stored counts read, one more, written back, and the flush test. The clock never moves, so
// no cycle closes.
void BM_RecordButtonPress(benchmark::State& state) {
    platform::testing::ensureApplication();
    platform::testing::ManualScheduler scheduler(base::Date{800'000'000});
    auto defaults = platform::testing::inMemoryDefaults();
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *defaults);
    mirelunefeature::AnalyticsUsageAggregator aggregator(*defaults, scheduler);
    const keelbase::RemoteCommand commands[] = {keelbase::RemoteCommand::select, keelbase::RemoteCommand::up,
                                                keelbase::RemoteCommand::playPause, keelbase::RemoteCommand::volumeDown};
    std::size_t next = 0;
    for (auto _ : state) aggregator.recordButtonPress(commands[next++ % std::size(commands)]);
}
BENCHMARK(BM_RecordButtonPress);

}  // namespace

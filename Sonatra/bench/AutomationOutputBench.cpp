// A script that prints much (a copy log, a build) hands its output over in pipe-sized chunks;
// collecting 128 MiB, with progress reported as a consumer would take it, must stay linear.
#include <sonatra/automation/process/AutomationProcessOutputBuffer.h>

#include <platform/testing/ManualScheduler.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// On a clock that stands still, as when the chunks come faster than reports are due.
void BM_Collect128MiBInPipeChunks(benchmark::State& state) {
    platform::testing::ManualScheduler clock;
    platform::testing::ScopedSharedScheduler shared(clock);
    const std::string chunk(64 * 1024, 'o');
    std::size_t reported = 0;
    for (auto _ : state) {
        auto buffer = std::make_shared<sonatra::AutomationProcessOutputBuffer>(
            [&reported](const std::string& out, const std::string&) { reported += out.size(); }, platform::QueueHandle());
        for (int i = 0; i < 2048; ++i) buffer->append(chunk, true);
        buffer->finish();
        benchmark::DoNotOptimize(buffer->snapshot());
    }
    state.SetBytesProcessed(state.iterations() * 2048 * static_cast<std::int64_t>(chunk.size()));
    benchmark::DoNotOptimize(reported);
}
BENCHMARK(BM_Collect128MiBInPipeChunks)->Unit(benchmark::kMillisecond);

}  // namespace

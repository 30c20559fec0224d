#include <sonatrasettings/debugger/DebugPayloadPresentation.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A model listing of about 1 MB on one line, as providers answer it.
std::string megabyteBody() {
    std::string body = "{\"object\":\"list\",\"data\":[";
    for (int i = 0; body.size() < 1'000'000; ++i)
        body += (i ? "," : "") + std::string("{\"id\":\"vendor/model-") + std::to_string(i) +
                "\",\"object\":\"model\",\"owned_by\":\"vendor\",\"context_length\":131072}";
    return body + "]}";
}

void DebugPayloadPresentationOfAMegabyteBody(benchmark::State& state) {
    const std::string body = megabyteBody();
    for (auto _ : state) {
        sonatrasettings::DebugPayloadPresentation presentation(body, true);
        benchmark::DoNotOptimize(presentation);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(DebugPayloadPresentationOfAMegabyteBody)->Unit(benchmark::kMillisecond);

}  // namespace

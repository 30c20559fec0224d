// Audio is encoded and sent frame by frame as the microphone delivers it (50 frames a second),
// so one frame's encoding and its trip to the service must each take a small part of 20 ms.
#include <sonatra/realtime/DeepgramRealtimeTranscriptionProvider.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/realtime/OpenAIRealtimeTranscriptionMessages.h>
#include <sonatra/realtime/OpenAIRealtimeTranscriptionProvider.h>
#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/transport/URLSessionSonatraWebSocketConnector.h>
#include <sonatra/testing/DeepgramRealtimeServiceFake.h>
#include <sonatra/testing/OpenAIRealtimeServiceFake.h>

#include <platform/testing/Testing.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace sonatra;

PCMFrame frame(int index) {
    std::vector<std::int16_t> samples(320);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((index * 320 + static_cast<int>(i)) % 30000);
    PCMFrame built{base::Bytes(samples.size() * 2), 16000, 1, 320};
    std::memcpy(built.pcm16LittleEndian.data(), samples.data(), built.pcm16LittleEndian.size());
    return built;
}

// One 20 ms frame as the OpenAI session sends it: resampled to 24 kHz, base64, JSON.
void BM_OpenAIAppendMessageOfOneFrame(benchmark::State& state) {
    const PCMFrame input = frame(1);
    for (auto _ : state) {
        const PCMFrame resampled = PCM16Resampler::resample(input, 24000);
        benchmark::DoNotOptimize(OpenAIRealtimeTranscriptionMessageBuilder::appendAudio(resampled.pcm16LittleEndian));
    }
}
BENCHMARK(BM_OpenAIAppendMessageOfOneFrame)->Unit(benchmark::kMicrosecond);

constexpr int frameCount = 500;

// Appends the frames one after another and times each from appendPCM16 until the service has
// it; `received` is how many audio bytes the service holds, `expected` what it should hold.
void pace(benchmark::State& state, RealtimeTranscriptionSession& session, const std::function<const base::Bytes&()>& received,
          double rate) {
    base::Bytes expected;
    double totalMicroseconds = 0;
    for (int i = 0; i < frameCount; ++i) {
        const PCMFrame input = frame(i);
        const auto sent = PCM16Resampler::resample(input, rate).pcm16LittleEndian;
        expected.insert(expected.end(), sent.begin(), sent.end());
        const auto start = std::chrono::steady_clock::now();
        platform::testing::run(session.appendPCM16(input));
        if (!sonatra::testing::FakeWebSocketServer::waitUntil([&] { return received().size() >= expected.size(); })) {
            state.SkipWithError("a frame never arrived");
            return;
        }
        totalMicroseconds += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    if (received() != expected) state.SkipWithError("the frames arrived out of order");
    state.counters["mean_us_to_receipt"] = totalMicroseconds / frameCount;
}

// Configuration "conf" at `baseURL`, keyed "sk-bench", through a connector that trusts the fake.
RealtimeTranscriptionEndpoint benchEndpoint(base::URL baseURL, std::string modelID) {
    return {std::move(baseURL), "conf", std::move(modelID),
            std::make_shared<InMemorySonatraCredentialStore>(std::map<std::string, std::string>{{"provider.conf.api-key", "sk-bench"}}),
            std::make_shared<URLSessionSonatraWebSocketConnector>(sonatra::testing::FakeWebSocketServer::clientConfiguration())};
}

void BM_DeepgramFramePacing(benchmark::State& state) {
    for (auto _ : state) {
        sonatra::testing::FakeWebSocketServer server;
        sonatra::testing::DeepgramRealtimeServiceFake fake(server, "sk-bench");
        DeepgramRealtimeTranscriptionProvider provider(benchEndpoint(server.url("/v1"), "nova-3"), {});
        auto session = platform::testing::run(provider.startSession({}));
        pace(state, *session, [&]() -> const base::Bytes& { return fake.audio(); }, 16000);
        platform::testing::run(session->cancel());
    }
}
BENCHMARK(BM_DeepgramFramePacing)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenAIFramePacing(benchmark::State& state) {
    for (auto _ : state) {
        sonatra::testing::FakeWebSocketServer server;
        sonatra::testing::OpenAIRealtimeServiceFake fake(server, "sk-bench", {});
        OpenAIRealtimeTranscriptionProvider provider(benchEndpoint(server.url("/v1"), "gpt-4o-transcribe"));
        auto session = platform::testing::run(provider.startSession({}));
        pace(state, *session, [&]() -> const base::Bytes& { return fake.audio(); }, 24000);
        platform::testing::run(session->cancel());
    }
}
BENCHMARK(BM_OpenAIFramePacing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

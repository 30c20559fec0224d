// Cleanup runs on every transcript, request building and reply parsing on every batch request.
#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>
#include <sonatra/cloud/CloudTranscriptionResponseParser.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>

#include <base/JsonCoding.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>
#include <platform/testing/InMemoryDefaults.h>

namespace {

using keelbase::CloudTranscriptionProviderAPI;

// 300 words, English with Chinese phrases, with 20 dictionary terms and autocorrection on.
void BM_CleanMixedTranscript(benchmark::State& state) {
    // "git", "hub" and "a", "p", "i" spell two of the dictionary terms below in pieces; the other
    // 18 terms do not occur in the text, so they cost lookups without a match.
    const std::vector<std::string> words{"we", "should", "push", "the", "change", "to", "git", "hub", "今天", "下午", "and", "ask",
                                         "um", "the", "a", "p", "i", "team", "开会", "like,"};
    std::string text;
    // The 20 words repeat 15 times, with a space before each word but the first.
    for (int i = 0; i < 300; ++i) text += (i ? " " : "") + words[i % words.size()];
    std::vector<std::string> terms{"GitHub", "API", "Kubernetes", "OpenAI", "PostgreSQL", "TypeScript", "GraphQL", "Redis", "Docker",
                                   "Terraform", "Grafana", "Prometheus", "Kafka", "Nginx", "Jenkins", "Ansible", "Elastic", "MongoDB",
                                   "WebSocket", "OAuth"};
    auto defaults = platform::testing::inMemoryDefaults();
    auto settings = mirelunestorage::SonatraSettingsPersistence::load(*defaults);
    settings.autocorrectEnabled = true;
    settings.itnEnabled = false;
    settings.autocorrectRules = {{"space-word", true}, {"fullwidth", true}, {"halfwidth-word", true}, {"space-punctuation", true}};
    // The settings reach the engine only through `defaults`, so they are saved before the engine
    // is built on it.
    mirelunestorage::SonatraSettingsPersistence::save(settings, *defaults);
    const sonatra::TranscriptCleanupEngine engine(*defaults);
    const sonatra::TranscriptCleanupConfiguration configuration{terms, std::nullopt, 0.84, true, true};
    for (auto _ : state) benchmark::DoNotOptimize(engine.clean(text, configuration));
}
BENCHMARK(BM_CleanMixedTranscript)->Unit(benchmark::kMillisecond);

// 60 s of 16 kHz mono in 20 ms frames.
sonatra::TranscriptionRequest requestOfAMinute() {
    sonatra::TranscriptionRequest request;
    // 640 bytes hold 320 two-byte samples. The fill byte wraps at 256, so frame 256 is filled with
    // 0 again, like frame 0. In all the request carries 1,920,000 bytes of audio.
    for (int i = 0; i < 3000; ++i) request.audioFrames.push_back({base::Bytes(640, std::uint8_t(i)), 16000, 1, 320});
    return request;
}

sonatra::CloudBatchTranscriptionProvider provider(CloudTranscriptionProviderAPI api) {
    // The middle part of the credential's key, "c", has to match the "c" passed to the provider in
    // the next line.
    auto store = std::make_shared<sonatra::InMemorySonatraCredentialStore>(std::map<std::string, std::string>{{"provider.c.api-key", "k"}});
    return {"p", *base::URL::parse("https://api.example.com/v1"), api, "c", "m", store, nullptr};
}

// Only the request is built, never sent, so the URL's host is not contacted. Request and provider
// are made once, outside the timed loop.
void BM_BuildOpenAICompatibleMultipart(benchmark::State& state) {
    const auto request = requestOfAMinute();
    const auto built = provider(CloudTranscriptionProviderAPI::openAICompatible);
    for (auto _ : state) benchmark::DoNotOptimize(built.urlRequest(request));
}
BENCHMARK(BM_BuildOpenAICompatibleMultipart)->Unit(benchmark::kMillisecond);

// The StepFun body: the samples in base64 inside a JSON document.
void BM_BuildStepFunBase64Body(benchmark::State& state) {
    const auto request = requestOfAMinute();
    for (auto _ : state) {
        // Joining the frames is part of the timed work, as the body builder takes one continuous
        // run of samples. The vector starts empty on each pass and grows as frames are added.
        // Base64 turns the 1,920,000 bytes into 2,560,000 characters.
        base::Bytes samples;
        for (const auto& frame : request.audioFrames) samples.insert(samples.end(), frame.pcm16LittleEndian.begin(), frame.pcm16LittleEndian.end());
        const base::Json transcription{{"model", "step-asr"}, {"language", "zh"}, {"enable_itn", true}};
        benchmark::DoNotOptimize(sonatra::CloudBatchTranscriptionProvider::stepFunRequestBody(samples, transcription));
    }
}
BENCHMARK(BM_BuildStepFunBase64Body)->Unit(benchmark::kMillisecond);

void BM_ParseVerboseReply(benchmark::State& state) {
    base::Json segments = base::Json::array();
    // Adds segments until their JSON text reaches 100,000 bytes; the last one may carry it
    // slightly past. Writing the whole array out on each turn is slow, but it happens before
    // timing starts. The array's size before each push serves as the id, so ids run from 0.
    while (base::writeJson(segments).size() < 100'000)
        segments.push_back({{"id", segments.size()}, {"start", 1.5}, {"end", 2.5}, {"text", "a segment of recognised speech"}});
    const auto text = base::writeJson(base::Json{{"text", "the whole transcript"}, {"language", "en"}, {"segments", segments}});
    // The parser takes bytes, so the text is copied once here and the loop times parsing alone.
    const base::Bytes body(text.begin(), text.end());
    const sonatra::CloudTranscriptionResponseParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.parse(body));
}
BENCHMARK(BM_ParseVerboseReply)->Unit(benchmark::kMillisecond);

void BM_ParseStreamFragments(benchmark::State& state) {
    std::string events;
    // Each event is one `data:` line closed by an empty line, the server-sent events framing, with
    // CRLF line ends. The number makes each of the 500 fragments different, from word0 to word499.
    for (int i = 0; i < 500; ++i) events += "data: {\"type\":\"transcript.text.delta\",\"text\":\"word" + std::to_string(i) + "\"}\r\n\r\n";
    const base::Bytes body(events.begin(), events.end());
    const sonatra::CloudTranscriptionResponseParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.parseStreamFragments(body));
}
BENCHMARK(BM_ParseStreamFragments)->Unit(benchmark::kMillisecond);

}  // namespace

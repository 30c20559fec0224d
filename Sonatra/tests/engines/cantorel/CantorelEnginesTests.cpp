/*
 * Exercises the Cantorel speech engines without real models: first the pure helpers for audio
 * conversion, language names, model variants and word boosting, then the adapters over a fake
 * package. The fake reads scripted repositories from a temporary hub folder and records its calls.
 * Adapter tests write a repository, load an engine through the loader and transcribe, then check
 * both the result and the recorded calls. That log grows throughout a test and is shared by its
 * adapters, so counts and positions in it depend on what ran before.
 */
#include "engines/local/LocalEngineTestSupport.h"
#include "engines/packages/PackageEngineTestSupport.h"

#include <sonatra/audio/AudioWAVDecoder.h>
#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/cantorel/CantorelAudioBridge.h>
#include <sonatra/engines/cantorel/CantorelEngineLoader.h>
#include <sonatra/engines/cantorel/CantorelLanguage.h>
#include <sonatra/engines/cantorel/CantorelNemotronEngine.h>
#include <sonatra/engines/cantorel/CantorelOmnilingualMLXEngine.h>
#include <sonatra/testing/FakeCantorelPackage.h>

#include <base/RawValues.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::TranscriptionProviderOptionValue;
using platform::testing::run;
using testing::failureText;
using Package = CantorelPackage;
using Bridge = std::vector<float>;

// `count` frames of `instants` sample instants of `channels` interleaved channels at `rate`; the
// first channel counts up from 1, the others hold -1.
PCMFrame countingFrame(std::int64_t instants, std::int64_t channels, double rate) {
    base::Bytes bytes;
    // A channel count of 0 still writes one value per instant, so the frame has mono bytes while
    // claiming no channels at all.
    for (std::int64_t i = 0; i < instants; ++i)
        for (std::int64_t c = 0; c < std::max<std::int64_t>(channels, 1); ++c) {
            // The cast turns -1 into 0xffff, which reads back as the sample -1. The counting
            // channel stays positive up to 32767 instants, far above the longest clip used here.
            auto value = static_cast<std::uint16_t>(c == 0 ? i + 1 : -1);
            bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        }
    return {std::move(bytes), rate, channels, instants};
}

TEST(CantorelAudioBridgeTest, ConvertsClipsToTheFirstChannelAtTheTargetRate) {
    // Ten instants are claimed but 4 bytes are left, which is two 16-bit samples; the conversion
    // has to stop at 2.
    auto capped = countingFrame(10, 1, 16000);
    capped.pcm16LittleEndian.resize(4);
    // Three stereo instants take 12 bytes, so a claimed count of 5 may yield no more than 3
    // samples.
    auto claimsMore = countingFrame(3, 2, 16000);
    claimsMore.sampleCount = 5;
    // Frames are converted one by one, each at its own rate. In the rate 0 row the first frame
    // shrinks from 480 to 160 samples and the second keeps its 100, giving 260. A rate that is NaN
    // or too large for an int is treated the same way: 100 samples kept plus 300 / 3 make 200. The
    // first sample is the value 1 scaled by 1/32768.
    struct Case {
        const char* name;
        std::vector<PCMFrame> frames;
        std::size_t expectedCount;
        float expectedFirst;
    } cases[] = {
        {"no frames", {}, 0, 0},
        {"16 kHz mono as it is", {countingFrame(320, 1, 16000), countingFrame(320, 1, 16000)}, 640, 1.0f / 32768},
        {"48 kHz stereo to a third", {countingFrame(480, 2, 48000)}, 160, 1.0f / 32768},
        {"channel count 0 is mono", {countingFrame(320, 0, 16000)}, 320, 1.0f / 32768},
        {"a count beyond the bytes", {claimsMore}, 3, 1.0f / 32768},
        {"rate 0 left unresampled", {countingFrame(480, 1, 48000), countingFrame(100, 1, 0)}, 260, 1.0f / 32768},
        {"a rate that is not finite", {countingFrame(100, 1, std::nan("")), countingFrame(300, 1, 48000)}, 200, 1.0f / 32768},
        {"a rate beyond int", {countingFrame(100, 1, 1e12), countingFrame(300, 1, 48000)}, 200, 1.0f / 32768},
        {"capped by the bytes", {capped}, 2, 1.0f / 32768},
    };
    for (const auto& c : cases) {
        auto samples = CantorelAudioBridge::pcmFramesToFloat32(c.frames, 16000);
        EXPECT_EQ(samples.size(), c.expectedCount) << c.name;
        // front() on an empty vector is undefined, and the "no frames" row yields one.
        if (!samples.empty()) {
            EXPECT_FLOAT_EQ(samples.front(), c.expectedFirst) << c.name;
        }
        // The other channels hold -1, so picking or averaging them in would give a sample of zero
        // or below. Interpolating between values of the first channel stays positive.
        for (float sample : samples) EXPECT_GT(sample, 0) << c.name << ": only the first channel";
    }
}

TEST(CantorelAudioBridgeTest, ResamplesLinearly) {
    // The output length is rounded down: 3 samples at half the rate make 1.5, hence 1, and in the
    // last check a single sample makes none.
    EXPECT_EQ(CantorelAudioBridge::linearResample({1, 2, 3}, 16000, 8000), (Bridge{1}));
    // Doubling the rate reads positions 0, 0.5, 1, 1.5, 2 and 2.5. The last lies beyond the final
    // sample and repeats 3 instead of reading past the end.
    EXPECT_EQ(CantorelAudioBridge::linearResample({1, 2, 3}, 8000, 16000), (Bridge{1, 1.5f, 2, 2.5f, 3, 3}));
    // A source rate of 0 gives no usable ratio, so the input comes back unchanged.
    EXPECT_EQ(CantorelAudioBridge::linearResample({1, 2}, 0, 16000), (Bridge{1, 2}));
    EXPECT_EQ(CantorelAudioBridge::linearResample({1}, 16000, 8000), Bridge{});
}

TEST(CantorelAudioBridgeIntegrationTest, ASoxRecordingKeepsItsLeftChannelAt16kHz) {
    platform::testing::TemporaryDirectory folder;
    const auto wav = folder / "tone.wav";
    // Both channels get a 440 Hz tone for one second, then remix sets the right one to volume 0.
    // The error stream is merged into the output so that a failed run explains itself in the
    // assertion below.
    auto made = platform::testing::runCommand("sox -n -r 48000 -b 16 -c 2 '" + wav.string() +
                                              "' synth 1 sine 440 sine 440 remix 1 2v0 2>&1");
    ASSERT_EQ(made.exitStatus, 0) << made.output;
    std::ifstream file(wav, std::ios::binary);
    base::Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto frames = AudioWAVDecoder::decode(bytes, 960);
    // One second at 48000 Hz in frames of 960 instants is 50 frames. This has to be an ASSERT
    // because the next check indexes the first frame.
    ASSERT_EQ(frames.size(), 50u);
    EXPECT_EQ(frames[0].channelCount, 2);
    auto samples = CantorelAudioBridge::pcmFramesToFloat32(frames, 16000);
    // Each frame is resampled separately and its length rounded down, so the tolerance is one
    // sample per frame.
    EXPECT_NEAR(static_cast<double>(samples.size()), 16000.0, static_cast<double>(frames.size()));
    double energy = 0;
    for (float sample : samples) energy += sample * sample;
    // The RMS of a full-scale sine is about 0.71 and that of the silent channel is 0, so 0.3 tells
    // them apart with room to spare.
    EXPECT_GT(std::sqrt(energy / samples.size()), 0.3) << "the tone of the left channel, not the silent right one";
}

TEST(CantorelLanguageTest, NormalisesInTwoVariants) {
    // Missing, empty and "auto" all mean no language. The two variants differ just for "zh-Hant"
    // and "zh-Hans", which chineseScript shortens to "zh"; the match is case-sensitive, so
    // "ZH-HANS" passes through both unchanged.
    struct Case {
        std::optional<std::string> language, plain, chinese;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt}, {"auto", std::nullopt, std::nullopt},
        {"zh-Hant", "zh-Hant", "zh"},               {"zh-Hans", "zh-Hans", "zh"},     {"ZH-HANS", "ZH-HANS", "ZH-HANS"},
        {"de", "de", "de"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CantorelLanguage::plain(c.language), c.plain);
        EXPECT_EQ(CantorelLanguage::chineseScript(c.language), c.chinese);
    }
}

TEST(CantorelOmnilingualMLXEngineTest, ParsesTheVariantFromTheRepository) {
    using Variant = CantorelOmnilingualMLXEngine::Variant;
    // The size and the bit count are read from the repository's name, with "8bit" and "8-bit" both
    // accepted. A name without a bit count, as in the last row, gets 4 bits.
    struct Case {
        std::string repository;
        Variant expected;
    } cases[] = {
        {"tarnfeld/Omnilingual-ASR-CTC-7B-MLX-4bit", {Package::OmnilingualSize::size7B, 4}},
        {"tarnfeld/Omnilingual-ASR-CTC-300M-MLX-8bit", {Package::OmnilingualSize::size300M, 8}},
        {CantorelOmnilingualMLXEngine::defaultRepository, {Package::OmnilingualSize::size1B, 8}},
        {"someone/omnilingual-3B-8-bit", {Package::OmnilingualSize::size3B, 8}},
        {"team1b/omnilingual", {Package::OmnilingualSize::size1B, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(CantorelOmnilingualMLXEngine::parseVariant(c.repository), c.expected) << c.repository;
}

TEST(CantorelNemotronEngineTest, BuildsWordBoostingFromThePhraseOption) {
    // The option is split at commas, and spaces, tabs and the wide space U+3000 are trimmed, but a
    // newline is kept, as "line\n" shows. Empty parts go and duplicates stay. If no phrase is
    // left, or the value is not a single string, there is no boosting at all.
    struct Case {
        std::optional<TranscriptionProviderOptionValue> value;
        std::optional<std::vector<std::string>> phrases;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {TranscriptionProviderOptionValue::string(" Mirelune ,, \tKubernetes\t,  , Mirelune"), std::vector<std::string>{"Mirelune", "Kubernetes", "Mirelune"}},
        {TranscriptionProviderOptionValue::string("line\n, two\u3000"), std::vector<std::string>{"line\n", "two"}},
        {TranscriptionProviderOptionValue::string(" , ,"), std::nullopt},
        {TranscriptionProviderOptionValue::number(3), std::nullopt},
        {TranscriptionProviderOptionValue::boolean(true), std::nullopt},
        {TranscriptionProviderOptionValue::strings({"a"}), std::nullopt},
    };
    for (const auto& c : cases) {
        TranscriptionProviderOptions options;
        if (c.value) options["word_boost_phrases"] = *c.value;
        auto boosting = CantorelNemotronEngine::wordBoosting(options);
        // An ASSERT, because the block below dereferences c.phrases and relies on both sides being
        // present together.
        ASSERT_EQ(boosting.has_value(), c.phrases.has_value());
        if (boosting) {
            // The three weights are fixed; the option can change the phrases but not these
            // numbers.
            EXPECT_EQ(*boosting, (Package::WordBoosting{*c.phrases, 0.75f, 1.0f, 2.0f}));
        }
    }
}

// Adapters over a fake hub cache.
class CantorelEnginesIntegrationTest : public ::testing::Test {
protected:
    CantorelEnginesIntegrationTest() { platform::testing::ensureApplication(); }

    static keelbase::LocalTranscriptionModelDescriptor row(LocalTranscriptionEngineType type, std::optional<std::string> repository = std::nullopt) {
        auto descriptor = testing::localModel("c", {"auto"}, type, LocalTranscriptionArtifactFormat::cantorelModule);
        descriptor.mlxRepositoryID = std::move(repository);
        return descriptor;
    }
    // The model path does not exist on purpose: the adapters find their model by repository ID in
    // the fake's hub. Each call builds a new engine with nothing loaded, so separate adapters load
    // separately. Of the four package slots just the Cantorel one is filled.
    std::shared_ptr<LocalTranscriptionEngine> adapter(LocalTranscriptionEngineType type, std::optional<std::string> repository = std::nullopt) {
        return run(CantorelEngineLoader::loadEngine(row(type, std::move(repository)), "/does/not/exist", {nullptr, nullptr, nullptr, package}));
    }
    // Writing the same ID again changes what later loads find, so a test can make a missing
    // repository appear halfway through.
    void repository(const std::string& id, const base::Json& script) { testing::writeCantorelRepository(hub.path(), id, script); }
    std::vector<testing::FakePackageCall> named(const std::string& name) { return package->calls->named(name); }

    // The hub must be declared before the package, because members are initialised in this order
    // and the package takes hub.path().
    platform::testing::TemporaryDirectory hub;
    std::shared_ptr<testing::FakeCantorelPackage> package = std::make_shared<testing::FakeCantorelPackage>(hub.path());
};

TEST_F(CantorelEnginesIntegrationTest, TheLoaderPicksTheAdapterOfEachRow) {
    struct Case {
        LocalTranscriptionEngineType type;
        std::string defaultRepository;
        std::string loadCall;
        std::string diagnostics;
        bool realtime;
    } cases[] = {
        {LocalTranscriptionEngineType::cantorelQwen3, "tarnfeld/Qwen3-ASR-0.6B-MLX-4bit", "loadQwen3", "cantorel/qwen3-asr", false},
        {LocalTranscriptionEngineType::cantorelWhisper, "tarnfeld/Whisper-Large-v3-Turbo-CoreML", "loadWhisper", "cantorel/whisper-large-v3-turbo", false},
        {LocalTranscriptionEngineType::cantorelParakeet, "tarnfeld/Parakeet-TDT-v3-CoreML-INT8-30s", "loadParakeetTDT", "cantorel/parakeet-tdt-v3", false},
        {LocalTranscriptionEngineType::cantorelParakeetStreaming, "tarnfeld/Parakeet-EOU-120M-CoreML-INT8", "loadParakeetEOU",
         "cantorel/parakeet-streaming", true},
        {LocalTranscriptionEngineType::cantorelNemotronStreaming, "tarnfeld/Nemotron-3.5-ASR-Streaming-0.6B-CoreML-INT8", "loadNemotron",
         "cantorel/nemotron-streaming", true},
        {LocalTranscriptionEngineType::cantorelOmnilingualCoreML, "tarnfeld/Omnilingual-ASR-CTC-300M-CoreML-INT8-10s", "loadOmnilingualCoreML",
         "cantorel/omnilingual-300m-coreml", false},
        {LocalTranscriptionEngineType::cantorelOmnilingualMLX, "tarnfeld/Omnilingual-ASR-CTC-1B-MLX-8bit", "loadOmnilingualMLX",
         "cantorel/omnilingual-mlx", false},
    };
    for (const auto& c : cases) {
        repository(c.defaultRepository, {{"text", " hello "}});
        repository("me/override", {{"text", "overridden"}});
        auto engine = adapter(c.type);
        EXPECT_EQ(engine->modelID(), "c");
        // A caller finds out through this cast whether an engine can stream, so a batch adapter
        // must not implement the realtime interface.
        EXPECT_EQ(dynamic_cast<NativeRealtimeLocalTranscriptionEngine*>(engine.get()) != nullptr, c.realtime) << c.loadCall;
        EXPECT_TRUE(named(c.loadCall).empty()) << "nothing loads before the first use";
        auto result = run(engine->transcribe(testing::packageRequest("c")));
        EXPECT_EQ(result.text, " hello ") << "the engine's text is not trimmed";
        EXPECT_EQ(result.providerDiagnostics, c.diagnostics);
        EXPECT_EQ(run(adapter(c.type, "me/override")->transcribe(testing::packageRequest("c"))).text, "overridden");
        // An empty repository ID counts as an override and does not fall back to the default: it
        // reaches the package as it is, and the lookup fails with an empty name.
        EXPECT_EQ(failureText([&] { run(adapter(c.type, "")->transcribe(testing::packageRequest("c"))); }), "Repository not found: ");
        auto loads = named(c.loadCall);
        // One load each for the default, the override and the failed empty ID, in that order.
        // Every row has its own load call, so earlier rows do not add to the count. The indexing
        // below needs this to be an ASSERT.
        ASSERT_EQ(loads.size(), 3u);
        EXPECT_EQ(loads[0].arguments["repository"], c.defaultRepository);
        EXPECT_EQ(loads[1].arguments["repository"], "me/override");
        EXPECT_EQ(loads[0].arguments["progress"], false);
        // Not every load call takes these two arguments, so they are checked where the package
        // recorded them.
        if (loads[0].arguments.contains("online")) {
            EXPECT_EQ(loads[0].arguments["online"], true);
            EXPECT_EQ(loads[0].arguments["cacheDirectory"], nullptr);
        }
    }
    EXPECT_EQ(named("loadParakeetTDT")[0].arguments["encoderVariant"], nullptr);
    // Size and bits come from parsing the default repository name, "1B" and "8bit", not from the
    // descriptor.
    EXPECT_EQ(named("loadOmnilingualMLX")[0].arguments["size"], "1B");
    EXPECT_EQ(named("loadOmnilingualMLX")[0].arguments["bits"], 8);
    // A blocking package call on the main thread would freeze the event loop, so the adapters have
    // to move such calls to another thread. This covers all calls of the rows above.
    for (const auto& call : package->calls->all()) EXPECT_FALSE(call.blocking && call.onMainThread) << call.name;
    // An engine type from outside this family is refused while loading, before any transcription,
    // and the message names the model by its ID.
    EXPECT_EQ(failureText([&] { adapter(LocalTranscriptionEngineType::qwen3ASR); }), "Local model 'c' is not supported in this version of the app.");
}

TEST_F(CantorelEnginesIntegrationTest, BatchAdaptersFeedTheirRateAndLanguage) {
    // Qwen3 is fed 16 kHz whatever the repository says, while the other adapters follow the 24000
    // in the script. Qwen3 and Whisper get the shortened Chinese name, Parakeet gets the full one,
    // and the Omnilingual adapters get no language even when the route says "de". Qwen3 reports
    // the language it was given; Whisper and Parakeet report the script's "en" and its confidence.
    struct Case {
        LocalTranscriptionEngineType type;
        std::string repository;
        std::optional<std::string> route;
        double clipRate;
        int expectedRate;
        std::optional<std::string> expectedLanguage;  // what the engine is given
        TranscriptionResult expected;
    } cases[] = {
        {LocalTranscriptionEngineType::cantorelQwen3, "q", "zh-Hans", 16000, 16000, "zh", {"t", std::nullopt, "zh", std::nullopt, "cantorel/qwen3-asr"}},
        {LocalTranscriptionEngineType::cantorelQwen3, "q", "auto", 48000, 16000, std::nullopt, {"t", std::nullopt, std::nullopt, std::nullopt, "cantorel/qwen3-asr"}},
        {LocalTranscriptionEngineType::cantorelWhisper, "w", "zh-Hans", 16000, 24000, "zh", {"t", 0.5, "en", std::nullopt, "cantorel/whisper-large-v3-turbo"}},
        {LocalTranscriptionEngineType::cantorelParakeet, "p", "zh-Hans", 48000, 24000, "zh-Hans", {"t", 0.5, "en", std::nullopt, "cantorel/parakeet-tdt-v3"}},
        {LocalTranscriptionEngineType::cantorelParakeet, "p", "auto", 16000, 24000, std::nullopt, {"t", 0.5, "en", std::nullopt, "cantorel/parakeet-tdt-v3"}},
        {LocalTranscriptionEngineType::cantorelOmnilingualCoreML, "o", "zh-Hans", 16000, 24000, std::nullopt,
         {"t", std::nullopt, std::nullopt, std::nullopt, "cantorel/omnilingual-300m-coreml"}},
        {LocalTranscriptionEngineType::cantorelOmnilingualMLX, "m", "de", 16000, 24000, std::nullopt,
         {"t", std::nullopt, std::nullopt, std::nullopt, "cantorel/omnilingual-mlx"}},
    };
    for (const auto& c : cases) {
        repository(c.repository, {{"text", "t"}, {"sampleRate", 24000}, {"confidence", 0.5f}, {"language", "en"}});
        auto request = testing::packageRequest("c", c.route, 0);
        // Dividing the rate by 50 makes a clip of 20 ms, so the engine should receive expectedRate
        // / 50 samples. For example, 320 at 16000 Hz become 480 at 24000 Hz, and 960 at 48000 Hz
        // become 320 at 16000 Hz.
        request.audioFrames = {countingFrame(static_cast<std::int64_t>(c.clipRate / 50), 1, c.clipRate)};
        auto calls = package->calls->all().size();
        EXPECT_EQ(run(adapter(c.type, c.repository)->transcribe(request)), c.expected) << c.repository;
        auto all = package->calls->all();
        // Transcribing comes after loading, so the newest record is the one that carries the
        // audio. The size check makes sure this row added to the log.
        const auto& call = all.back();
        ASSERT_GT(all.size(), calls);
        EXPECT_EQ(call.arguments["audio"]["rate"], c.expectedRate) << c.repository;
        EXPECT_EQ(call.arguments["audio"]["samples"], c.expectedRate / 50) << c.repository;
        // A language argument that is absent and one that is null both read as null here, so the
        // row's std::nullopt covers either.
        EXPECT_EQ(call.arguments.value("language", base::Json()), c.expectedLanguage ? base::Json(*c.expectedLanguage) : base::Json()) << c.repository;
    }
}

TEST_F(CantorelEnginesIntegrationTest, ModelsLoadOnceAgainAfterAFailureAndAfterUnload) {
    auto parakeet = adapter(LocalTranscriptionEngineType::cantorelParakeet, "p");
    auto request = testing::packageRequest("c");
    // No repository "p" has been written yet, so the first load fails. The adapter must not
    // remember that failure, or the next call could not succeed.
    EXPECT_EQ(failureText([&] { run(parakeet->transcribe(request)); }), "Repository not found: p");
    repository("p", {{"text", "t"}});
    run(parakeet->transcribe(request));
    run(parakeet->transcribe(request));
    EXPECT_EQ(named("loadParakeetTDT").size(), 2u) << "retried after the failure, then kept";
    // Unloading releases the loaded model once and forgets it. That is why the second unload adds
    // no release and the next transcription makes the third load.
    run(parakeet->unload());
    EXPECT_EQ(named("release").size(), 1u);
    run(parakeet->unload());
    EXPECT_EQ(named("release").size(), 1u) << "nothing loaded, nothing released";
    run(parakeet->transcribe(request));
    EXPECT_EQ(named("loadParakeetTDT").size(), 3u);

    repository("w", {{"text", "t"}});
    auto whisper = adapter(LocalTranscriptionEngineType::cantorelWhisper, "w");
    run(whisper->transcribe(request));
    run(whisper->unload());
    run(whisper->transcribe(request));
    EXPECT_EQ(named("loadWhisper").size(), 2u);
    // The one release on record is Parakeet's from above. Whisper's second load shows that its
    // model was dropped all the same.
    EXPECT_EQ(named("release").size(), 1u) << "Whisper only drops its model";
}

TEST_F(CantorelEnginesIntegrationTest, WithoutThePackageEveryUseFailsAndTriesAgain) {
    // Loading the engine succeeds even without the package; the failure appears on use. A caller
    // therefore can't take a loaded engine as proof that the runtime is there.
    auto engine = run(CantorelEngineLoader::loadEngine(row(LocalTranscriptionEngineType::cantorelNemotronStreaming), "/nowhere",
                                                       EnginePackages::process()));
    // The second attempt must give the same error as the first, not a crash or a different message
    // caused by a half-made state.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(failureText([&] { run(engine->transcribe(testing::packageRequest("c"))); }), "Cantorel runtime is not available on this platform.");
    auto realtime = std::dynamic_pointer_cast<NativeRealtimeLocalTranscriptionEngine>(engine);
    EXPECT_EQ(failureText([&] { run(realtime->startRealtimeSession(testing::packageRequest("c"))); }),
              "Cantorel runtime is not available on this platform.");
    // Unloading an engine that never loaded must complete without throwing.
    run(engine->unload());
}

}  // namespace
}  // namespace sonatra

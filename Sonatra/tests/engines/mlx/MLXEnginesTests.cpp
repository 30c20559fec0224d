/*
 * Runs the loader and the MLX and Voxtral engines against fake packages, so no real model is
 * needed. A test writes a model folder with a JSON script in it, loads an engine from that folder,
 * sends it a request, and then compares the result or the error text with the calls the fakes
 * logged. The script decides what the fake model says or how it fails, and the log shows which
 * call was made, with which arguments and on which thread. The log grows for the whole of a test,
 * so checks that count calls depend on what ran before them. The last test swaps the fakes for the
 * process's own packages to reach the errors for a missing runtime.
 */
#include "engines/local/LocalEngineTestSupport.h"
#include "engines/packages/PackageEngineTestSupport.h"

#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/mlx/MLXGenericSTTEngine.h>
#include <sonatra/engines/mlx/MLXGraniteSpeechEngine.h>
#include <sonatra/engines/mlx/MLXOneShotGenerationEngine.h>
#include <sonatra/engines/mlx/MLXQwen3ASREngine.h>
#include <sonatra/engines/mlx/MLXSenseVoiceEngine.h>
#include <sonatra/engines/mlx/MLXTranscriptionEngineLoader.h>
#include <sonatra/engines/mlx/VoxtralTranscriptionEngine.h>
#include <sonatra/models/MLXModelDownloading.h>
#include <sonatra/testing/FakeMLXPackages.h>

#include <base/RawValues.h>

#include <gtest/gtest.h>

#include <typeinfo>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::TranscriptionProviderOptionValue;
using platform::testing::run;
using testing::failureText;
using testing::packageRequest;

// GoogleTest builds a new fixture for each test, so folders, fakes and call logs start empty and
// no test sees another's calls.
class MLXEnginesIntegrationTest : public ::testing::Test {
protected:
    // Runs once per test in the same process, so the call has to tolerate being repeated.
    MLXEnginesIntegrationTest() { platform::testing::ensureApplication(); }

    // Language list and artifact format are fixed here, so the id and the type are the only things
    // a test varies when it asks which engine the loader picks.
    keelbase::LocalTranscriptionModelDescriptor descriptor(const std::string& id, LocalTranscriptionEngineType type) {
        return testing::localModel(id, {"auto"}, type, LocalTranscriptionArtifactFormat::mlxCheckpointDirectory);
    }
    // Loads `id` of `type` from a folder of `kind` holding `script`.
    std::shared_ptr<LocalTranscriptionEngine> load(const std::string& id, LocalTranscriptionEngineType type, const std::string& kind,
                                                   const base::Json& script = base::Json::object()) {
        // The script reaches the fake only through the folder, so it must be written before the
        // load. Loading the same id again replaces the folder's script for the next engine.
        testing::writeMLXModelFolder(folders / id, kind, script);
        // A failed load comes out of run() as an exception, which is what failureText() catches in
        // the error tests.
        return run(MLXTranscriptionEngineLoader::loadEngine(descriptor(id, type), folders / id, packages));
    }
    // The arguments of the one call named `name`.
    base::Json onlyCall(const std::string& name) {
        // Counts over the whole test, not since the last check: a second transcription that logs
        // the same name makes this helper fail.
        auto calls = mlx->calls->named(name);
        // An EXPECT, because GoogleTest's ASSERT macros need a function that returns void. The
        // empty value below keeps front() from being called on an empty list when the count is
        // zero.
        EXPECT_EQ(calls.size(), 1u) << name;
        return calls.empty() ? base::Json() : calls.front().arguments;
    }

    platform::testing::TemporaryDirectory folders;
    std::shared_ptr<testing::FakeMLXSpeechPackage> mlx = std::make_shared<testing::FakeMLXSpeechPackage>();
    std::shared_ptr<testing::FakeVoxtralPackage> voxtral = std::make_shared<testing::FakeVoxtralPackage>();
    // Must stay below the two fakes: members are initialised in declaration order, and this one
    // takes both pointers. The tests keep using the same fakes, so their logs show what the
    // engines did.
    EnginePackages packages{mlx, voxtral, nullptr};
};

// The type alone does not settle the engine: the two voxtral rows share a type, yet the 6bit id
// goes to the Voxtral package and the 4bit id to a generic engine on the MLX package.
TEST_F(MLXEnginesIntegrationTest, TheLoaderPicksTheEngineByType) {
    struct Case {
        LocalTranscriptionEngineType type;
        std::string id;
        std::string kind;  // of the folder and the load
        std::string loadCall;
        // Whether the package call blocks its thread. Such loads must happen off the main thread;
        // the others are free to start there.
        bool blockingLoad;
        std::string label;
        // A reference, since std::type_info cannot be copied. The object behind typeid lives until
        // the program ends, so the table may refer to it.
        const std::type_info& engine;
    } cases[] = {
        {LocalTranscriptionEngineType::senseVoice, "sv", "senseVoice", "loadSenseVoice", true, "MLX SenseVoice", typeid(MLXSenseVoiceEngine)},
        {LocalTranscriptionEngineType::parakeet, "pk", "parakeet", "loadParakeet", true, "MLX Parakeet", typeid(MLXParakeetEngine)},
        {LocalTranscriptionEngineType::cohere, "co", "cohere", "loadCohere", true, "MLX Cohere", typeid(MLXCohereEngine)},
        {LocalTranscriptionEngineType::qwen3ASR, "qw", "qwen3ASR", "loadQwen3ASR", false, "MLX Qwen3 ASR", typeid(MLXQwen3ASREngine)},
        {LocalTranscriptionEngineType::voxtral, "voxtral-realtime-mini-4b-6bit", "voxtral", "makeTranscriber", true, "Voxtral",
         typeid(VoxtralTranscriptionEngine)},
        {LocalTranscriptionEngineType::voxtral, "voxtral-realtime-mini-4b-4bit", "voxtralRealtime", "loadVoxtralRealtime", true, "MLX Voxtral",
         typeid(MLXGenericSTTEngine)},
        {LocalTranscriptionEngineType::glmASR, "glm", "glmASR", "loadGLMASR", false, "MLX GLM ASR", typeid(MLXGenericSTTEngine)},
        {LocalTranscriptionEngineType::granite, "gr", "granite", "loadGranite", false, "MLX Granite Speech", typeid(MLXGraniteSpeechEngine)},
        {LocalTranscriptionEngineType::fireRed, "fr", "fireRed", "loadFireRed", true, "MLX FireRed ASR", typeid(MLXGenericSTTEngine)},
    };
    for (const auto& c : cases) {
        // Carries the text both ways, as a whole and as a stream event, so one script serves
        // engines that generate in one shot and engines that read a stream.
        auto script = base::Json{{"text", "hello"}, {"events", {{{"text", "hello"}}}}};
        auto engine = load(c.id, c.type, c.kind, script);
        ASSERT_TRUE(engine) << c.id;
        // typeid on a dereferenced polymorphic object gives its dynamic type. Comparing that is
        // stricter than a dynamic_cast, which would also accept a subclass.
        const auto& loaded = *engine;
        EXPECT_EQ(typeid(loaded), c.engine) << c.id;
        EXPECT_EQ(engine->modelID(), c.id);
        // Each fake keeps its own log. Only the "voxtral" kind loads through the Voxtral package;
        // "voxtralRealtime" is logged by the MLX one.
        auto& calls = c.kind == "voxtral" ? *voxtral->calls : *mlx->calls;
        auto loads = calls.named(c.loadCall);
        ASSERT_EQ(loads.size(), 1u) << c.id;
        EXPECT_EQ(loads[0].arguments["folder"], (folders / c.id).string());
        EXPECT_EQ(loads[0].blocking, c.blockingLoad) << c.id;
        // Read as an implication: if the load blocks, it was not on the main thread. A load that
        // does not block passes on either thread.
        EXPECT_FALSE(loads[0].blocking && loads[0].onMainThread) << c.id;
        // Also proves that the loaded engine can transcribe, and leaves generation calls in the
        // logs for the thread checks after the loop.
        EXPECT_EQ(run(engine->transcribe(packageRequest(c.id))).providerDiagnostics, c.label);
    }
    EXPECT_EQ(onlyCall("loadParakeet")["dataType"], "bfloat16");
    // Widens the thread rule from loads to every call logged so far, including the transcriptions
    // made in the loop.
    for (const auto& call : mlx->calls->all()) EXPECT_FALSE(call.blocking && call.onMainThread) << call.name;
    for (const auto& call : voxtral->calls->all()) EXPECT_FALSE(call.blocking && call.onMainThread) << call.name;
}

// A type that is added to the enum and not served by this loader belongs in this list; nothing
// here finds it by itself.
TEST_F(MLXEnginesIntegrationTest, TheLoaderRefusesTheOtherTypesWhateverTheFolderHolds) {
    const LocalTranscriptionEngineType others[] = {
        LocalTranscriptionEngineType::coreWhisper,       LocalTranscriptionEngineType::whisperCpp,
        LocalTranscriptionEngineType::moonshine,         LocalTranscriptionEngineType::placeholder,
        LocalTranscriptionEngineType::gigaAM,            LocalTranscriptionEngineType::canary,
        LocalTranscriptionEngineType::appleSpeech,       LocalTranscriptionEngineType::cantorelQwen3,
        LocalTranscriptionEngineType::cantorelWhisper,   LocalTranscriptionEngineType::cantorelParakeet,
        LocalTranscriptionEngineType::cantorelParakeetStreaming, LocalTranscriptionEngineType::cantorelNemotronStreaming,
        LocalTranscriptionEngineType::cantorelOmnilingualCoreML, LocalTranscriptionEngineType::cantorelOmnilingualMLX,
    };
    // A folder that loads well as senseVoice, so the refusal can only come from the descriptor's
    // type.
    testing::writeMLXModelFolder(folders / "x", "senseVoice");
    for (auto type : others) {
        EXPECT_EQ(failureText([&] { run(MLXTranscriptionEngineLoader::loadEngine(descriptor("x", type), folders / "x", packages)); }),
                  "Local model 'x' is not supported in this version of the app.")
            << base::rawValue(type);
    }
    // The refusal comes before any package call, so an unsupported type costs no load.
    EXPECT_TRUE(mlx->calls->all().empty());
}

TEST_F(MLXEnginesIntegrationTest, LoadingErrorsOfThePackageReachTheCallerUnchanged) {
    // The whole text is compared, so an engine or loader that wrapped the message or put a prefix
    // on it would fail here.
    EXPECT_EQ(failureText([&] { load("sv", LocalTranscriptionEngineType::senseVoice, "senseVoice", {{"loadError", "bad checkpoint"}}); }),
              "bad checkpoint");
    // Calls the loader directly because load() would write the folder first. Here the folder
    // "none" does not exist, and the error names its full path.
    EXPECT_EQ(failureText([&] {
                  run(MLXTranscriptionEngineLoader::loadEngine(descriptor("none", LocalTranscriptionEngineType::granite), folders / "none",
                                                               packages));
              }),
              "No config.json in " + (folders / "none").string());
}

// Ties the fake folders to the app's own install check. If the two drift apart, the other tests
// would be loading from folders that the model store does not count as installed.
TEST_F(MLXEnginesIntegrationTest, TheFakeFoldersHaveTheShapeTheModelStoreAccepts) {
    for (auto [type, kind] : {std::pair{LocalTranscriptionEngineType::senseVoice, "senseVoice"},
                              std::pair{LocalTranscriptionEngineType::cohere, "cohere"},
                              std::pair{LocalTranscriptionEngineType::granite, "granite"}}) {
        testing::writeMLXModelFolder(folders / kind, kind);
        EXPECT_TRUE(MLXModelDownloadSupport::isModelInstalled(descriptor(kind, type), folders / kind)) << kind;
    }
}

// Each engine here logs its generation under a different name, which is why onlyCall() can be used
// four times on one shared log.
TEST_F(MLXEnginesIntegrationTest, EnginesHandTheModelTheRequestsSettings) {
    auto senseVoice = load("sv", LocalTranscriptionEngineType::senseVoice, "senseVoice", {{"text", " hi "}});
    // Two frames of 320 samples make the 640 expected below. The first sample is the 16-bit value
    // 1, which becomes 1/32768 as a float.
    auto request = packageRequest("sv", "auto", 2);
    request.providerOptions["enable_itn"] = TranscriptionProviderOptionValue::boolean(true);
    // The scripted " hi " comes back without its outer spaces.
    EXPECT_EQ(run(senseVoice->transcribe(request)).text, "hi");
    EXPECT_EQ(onlyCall("senseVoice.generate"),
              (base::Json{{"audio", {{"samples", 640}, {"first", 1.0f / 32768}}}, {"language", "auto"}, {"useITN", true}, {"verbose", false}}));

    auto cohere = load("co", LocalTranscriptionEngineType::cohere, "cohere", {{"text", "hi"}});
    // Cohere gets the bare language code: "zh-Hant" in the request turns into "zh" in the
    // parameters. Granite, further down, reports the request's tag as it stands.
    run(cohere->transcribe(packageRequest("co", "zh-Hant")));
    EXPECT_EQ(onlyCall("generate")["parameters"],
              (base::Json{{"maxTokens", 1024}, {"temperature", 0.0f}, {"topP", 0.95f}, {"topK", 0}, {"verbose", false}, {"language", "zh"},
                          {"chunkDuration", 1200.0f}, {"minChunkDuration", 1.0f}, {"factor", 1.0f}, {"count", 32}}));

    auto qwen = load("qw", LocalTranscriptionEngineType::qwen3ASR, "qwen3ASR", {{"events", {{{"text", "hi"}}}}});
    auto result = run(qwen->transcribe(packageRequest("qw")));
    EXPECT_EQ(result.language, "auto");  // the configuration's language is the drain's fallback
    auto qwenParameters = onlyCall("qwen3.generateStream")["parameters"];
    EXPECT_EQ(qwenParameters["context"], "");
    EXPECT_EQ(qwenParameters["language"], "auto");
    EXPECT_EQ(qwenParameters["factor"], 1.0f);
    EXPECT_EQ(qwenParameters["count"], 32);

    auto granite = load("gr", LocalTranscriptionEngineType::granite, "granite", {{"events", {{{"text", "hi"}}}}});
    auto graniteRequest = packageRequest("gr", "zh-Hant");
    // The hint becomes the prompt after trimming, so " names " arrives as "names".
    graniteRequest.promptHint = " names ";
    result = run(granite->transcribe(graniteRequest));
    EXPECT_EQ(result.language, "zh-Hant");  // the route's, not normalised
    EXPECT_EQ(onlyCall("granite.generateStream")["parameters"],
              (base::Json{{"maxTokens", 1024}, {"temperature", 0.0f}, {"prompt", "names"}, {"secondText", nullptr}}));
}

// Two kinds of failure: an error the model raises keeps its own text, and a transcript that is
// blank after trimming becomes an error instead of an empty result. In the fireRed row the error
// wins although the text "a" came first.
TEST_F(MLXEnginesIntegrationTest, GenerationErrorsAndEmptyTranscriptsReachTheCaller) {
    struct Case {
        LocalTranscriptionEngineType type;
        std::string kind;
        base::Json script;
        std::string expected;
    } cases[] = {
        {LocalTranscriptionEngineType::parakeet, "parakeet", {{"generateError", "out of memory"}}, "out of memory"},
        {LocalTranscriptionEngineType::fireRed, "fireRed", {{"events", {{{"text", "a"}}}}, {"generateError", "decoder failed"}}, "decoder failed"},
        {LocalTranscriptionEngineType::glmASR, "glmASR", {{"events", {{{"text", " \n"}}}}}, "MLX completed without transcript text."},
        {LocalTranscriptionEngineType::senseVoice, "senseVoice", {{"text", "\n"}}, "MLX completed without transcript text."},
    };
    for (const auto& c : cases) {
        // The kind serves as the model id too, which keeps the rows in separate folders.
        auto engine = load(c.kind, c.type, c.kind, c.script);
        EXPECT_EQ(failureText([&] { run(engine->transcribe(packageRequest(c.kind))); }), c.expected) << c.kind;
        // With zero frames the error is about the audio, not the failure scripted for that row, so
        // the audio check takes precedence over what the model would say.
        EXPECT_EQ(failureText([&] { run(engine->transcribe(packageRequest(c.kind, std::nullopt, 0))); }), SonatraError::emptyAudio().what());
    }
}

TEST_F(MLXEnginesIntegrationTest, StreamingEnginesPreviewANewGenerationOverAllAudio) {
    // The cast gives null for an engine without preview support, and the assertion below stops the
    // test before either pointer is used.
    auto granite = std::dynamic_pointer_cast<StreamingPreviewLocalTranscriptionEngine>(
        load("gr", LocalTranscriptionEngineType::granite, "granite", {{"events", {{{"text", "open"}}, {{"text", " it"}}}}}));
    auto generic = std::dynamic_pointer_cast<StreamingPreviewLocalTranscriptionEngine>(
        load("fr", LocalTranscriptionEngineType::fireRed, "fireRed", {{"events", {{{"text", "a"}}}}, {"generateError", "decoder failed"}}));
    ASSERT_TRUE(granite && generic);

    auto drained = testing::drain(run(granite->previewStream(packageRequest("gr", "en", 3))));
    // Two events, "open" and " it", end up as one preview that holds the joined text.
    EXPECT_EQ(drained.values, (std::vector<std::string>{"open it"}));
    // All three frames go into a single generation: 3 x 320 = 960 samples.
    EXPECT_EQ(onlyCall("granite.generateStream")["audio"]["samples"], 960);
    // previewStream() has returned before drain() starts, so the decoder's error is expected
    // inside the stream. Thrown while opening it, the error would leave the test body instead of
    // landing in drained.failure.
    drained = testing::drain(run(generic->previewStream(packageRequest("fr"))));
    EXPECT_EQ(drained.failure, "decoder failed");
    drained = testing::drain(run(generic->previewStream(packageRequest("fr", std::nullopt, 0))));
    EXPECT_EQ(drained.failure, SonatraError::emptyAudio().what());
    EXPECT_TRUE(drained.values.empty());
}

// Unload neither disables this engine nor clears the package's memory cache. The Voxtral engine in
// the next test does both.
TEST_F(MLXEnginesIntegrationTest, MLXEnginesStillWorkAfterUnload) {
    auto engine = load("co", LocalTranscriptionEngineType::cohere, "cohere", {{"text", "hello"}});
    run(engine->unload());
    EXPECT_EQ(run(engine->transcribe(packageRequest("co"))).text, "hello");
    EXPECT_TRUE(mlx->calls->named("clearMemoryCache").empty());
}

// Covers the engine that really lets go of its model: after unload it reports the model as not
// installed until a new engine is loaded.
TEST_F(MLXEnginesIntegrationTest, VoxtralChecksAudioBeforeItsTranscriberAndReleasesItOnUnload) {
    const std::string id = "voxtral-realtime-mini-4b-6bit";
    auto engine = load(id, LocalTranscriptionEngineType::voxtral, "voxtral", {{"text", " bonjour \n"}});
    auto result = run(engine->transcribe(packageRequest(id, "auto")));
    EXPECT_EQ(result, (TranscriptionResult{"bonjour", std::nullopt, "auto", std::nullopt, "Voxtral"}));
    auto transcribe = voxtral->calls->named("voxtral.transcribe");
    ASSERT_EQ(transcribe.size(), 1u);
    EXPECT_EQ(transcribe[0].arguments["temperature"], 0.0f);
    EXPECT_EQ(transcribe[0].arguments["audio"]["samples"], 320);
    EXPECT_FALSE(transcribe[0].onMainThread);
    // The result repeats the request's language: "auto" above, and none when the request names
    // none.
    EXPECT_EQ(run(engine->transcribe(packageRequest(id))).language, std::nullopt);

    run(engine->unload());
    // The cache is cleared through the MLX package, although this engine transcribes with the
    // Voxtral one.
    EXPECT_EQ(mlx->calls->named("clearMemoryCache").size(), 1u);
    EXPECT_EQ(failureText([&] { run(engine->transcribe(packageRequest(id))); }),
              LocalTranscriptionEngineError::modelNotInstalled(id).what());
    // The transcriber is already gone here, yet the error is the one for empty audio, which shows
    // that the audio is checked first.
    EXPECT_EQ(failureText([&] { run(engine->transcribe(packageRequest(id, std::nullopt, 0))); }), SonatraError::emptyAudio().what());

    // Needs a new engine, since the first one stays unloaded. Using the same id overwrites the
    // folder with the blank script.
    auto blank = load("voxtral-realtime-mini-4b-6bit", LocalTranscriptionEngineType::voxtral, "voxtral", {{"text", " \n "}});
    EXPECT_EQ(failureText([&] { run(blank->transcribe(packageRequest(id))); }), "MLX completed without transcript text.");
}

// The message depends on the package the id would have used: the 6bit id names the Voxtral
// runtime, and another voxtral id names MLX. whisperCpp still gets the unsupported message, so the
// type is judged before the packages.
TEST_F(MLXEnginesIntegrationTest, WithoutThePackagesTheLoaderSaysTheRuntimeIsMissing) {
    struct Case {
        LocalTranscriptionEngineType type;
        std::string id;
        std::string expected;
    } cases[] = {
        {LocalTranscriptionEngineType::senseVoice, "sv", "MLX runtime is not available on this platform."},
        {LocalTranscriptionEngineType::granite, "gr", "MLX runtime is not available on this platform."},
        {LocalTranscriptionEngineType::voxtral, "voxtral-realtime-mini-4b-6bit", "Voxtral runtime is not available on this platform."},
        {LocalTranscriptionEngineType::voxtral, "voxtral-other", "MLX runtime is not available on this platform."},
        {LocalTranscriptionEngineType::whisperCpp, "wc", "Local model 'wc' is not supported in this version of the app."},
    };
    for (const auto& c : cases) {
        testing::writeMLXModelFolder(folders / c.id, "senseVoice");
        EXPECT_EQ(failureText([&] {
                      // Uses the process-wide packages, not the fixture's fakes, which is what
                      // makes the runtime absent here.
                      run(MLXTranscriptionEngineLoader::loadEngine(descriptor(c.id, c.type), folders / c.id, EnginePackages::process()));
                  }),
                  c.expected);
    }
}

}  // namespace
}  // namespace sonatra

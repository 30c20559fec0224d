/*
 * Tests the system speech engine from its request to its result, first with a scripted recogniser
 * and then with pocketsphinx itself. The engine writes the request's frames to a temporary WAV
 * file, hands it to the recogniser for the chosen locale, and turns the first conclusive callback
 * into a result or an error. The recogniser is installed for a scope, so it has to be in place
 * before the engine is asked to load or transcribe. The factory test covers how a model row is
 * matched to an engine.
 */
#include "runtime/SonatraTestSupport.h"

#include <sonatra/engines/local/BundledLocalTranscriptionEngineFactory.h>
#include <sonatra/engines/system/AppleSpeechTranscriptionEngine.h>
#include <sonatra/testing/ScriptedProcessRunner.h>

#include <platform/StandardPaths.h>
#include <platform/testing/ScriptedSpeechRecognizer.h>
#include <platform/testing/Testing.h>

#include <unicode/locid.h>

#include <gtest/gtest.h>

#include <fstream>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using platform::SystemSpeechRecognizer;
using platform::testing::run;
namespace fs = std::filesystem;

// Both bytes of a sample are 1, so the signal is a constant 257 and not digital zero. A frame is
// 320 samples, or 20 ms.
std::vector<PCMFrame> silentFrames(std::size_t count) { return std::vector<PCMFrame>(count, PCMFrame{base::Bytes(640, 1), 16000, 1, 320}); }

// Leaving out `audio` gives five frames; passing {} gives a request with no audio at all, which
// one test relies on.
LocalTranscriptionRequest request(std::optional<std::string> language, std::vector<PCMFrame> audio = silentFrames(5)) {
    LocalTranscriptionRequest built;
    built.modelID = "apple-speech";
    built.modelURL = "/";
    built.audioFrames = std::move(audio);
    built.languageRoute.providerLanguage = std::move(language);
    return built;
}

// An empty string means that nothing was thrown, so callers can choose between the result and the
// error by testing for it.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

keelbase::LocalTranscriptionModelDescriptor appleSpeech(LocalTranscriptionArtifactFormat format = LocalTranscriptionArtifactFormat::systemSpeech) {
    keelbase::LocalTranscriptionModelDescriptor descriptor;
    descriptor.id = "apple-speech";
    descriptor.name = "Apple Speech";
    descriptor.engineType = LocalTranscriptionEngineType::appleSpeech;
    descriptor.artifactFormat = format;
    return descriptor;
}

class AppleSpeechTranscriptionEngineIntegrationTest : public ::testing::Test {
protected:
    AppleSpeechTranscriptionEngineIntegrationTest() { platform::testing::ensureApplication(); }

    // No request audio is left behind in the user's temporary folder.
    void expectNoAudioLeft() {
        // Only names with the engine's prefix count, so other files in the folder do not fail the
        // test.
        for (const auto& entry : fs::directory_iterator(platform::StandardPaths::privateTemporaryDirectory("Mirelune-Temp"))) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("siriremote-apple-speech-")) << entry.path();
        }
    }

    platform::testing::ScopedHome home;
    // Has to be declared before `installed`, which takes it when the members are built in order.
    // The engine comes last and so is destroyed while the recogniser is still installed.
    std::shared_ptr<platform::testing::ScriptedSpeechRecognizer> recognizer = std::make_shared<platform::testing::ScriptedSpeechRecognizer>();
    platform::testing::ScopedSpeechRecognizer installed{recognizer};
    AppleSpeechTranscriptionEngine engine{"apple-speech"};
};

TEST_F(AppleSpeechTranscriptionEngineIntegrationTest, RecognisesInTheRoutesLocale) {
    // Taken from ICU and not written out, so that the test holds under whatever locale the machine
    // has.
    const std::string automatic = icu::Locale::getDefault().getName();
    struct Case {
        std::optional<std::string> language;
        std::string locale;
        std::optional<std::string> resultLanguage;
    };
    // No language, an empty one and "auto" all ask for the default locale, but the results differ:
    // "" is carried through as it is, while "auto" is reported as no language.
    const Case cases[] = {
        {std::nullopt, automatic, std::nullopt},
        {"", automatic, ""},
        {"auto", automatic, std::nullopt},
        {"zh-Hant", "zh-Hant", "zh-Hant"},
    };
    for (const auto& c : cases) {
        // The spaces around the text are there to show that the engine trims it to "heard".
        recognizer->script(c.locale, {SystemSpeechRecognizer::Result{true, " heard "}});
        const auto result = run(engine.transcribe(request(c.language)));
        EXPECT_EQ(recognizer->requestedLocales().back(), c.locale);
        EXPECT_EQ(result, (TranscriptionResult{"heard", std::nullopt, c.resultLanguage, std::nullopt, "pocketsphinx"}));
    }
    const auto received = recognizer->receivedFiles().back();
    // The received file must still be readable after the transcription, whereas the engine's own
    // file, checked below by its path, must be gone.
    EXPECT_EQ(testing::sox("-r " + received.string(), "soxi"), "16000\n");
    EXPECT_EQ(testing::sox("-c " + received.string(), "soxi"), "1\n");
    // Five frames of 320 samples make 1600.
    EXPECT_EQ(testing::sox("-s " + received.string(), "soxi"), "1600\n");
    const auto original = recognizer->originalPaths().back();
    EXPECT_EQ(original.parent_path(), platform::StandardPaths::privateTemporaryDirectory("Mirelune-Temp"));
    EXPECT_TRUE(original.filename().string().starts_with("siriremote-apple-speech-"));
    EXPECT_EQ(original.extension(), ".wav");
    expectNoAudioLeft();
}

TEST_F(AppleSpeechTranscriptionEngineIntegrationTest, TakesTheFirstConclusiveCallback) {
    struct Case {
        std::string name;
        std::vector<SystemSpeechRecognizer::Callback> callbacks;
        bool available;
        std::string expected;  // the text, or the error's
    };
    // A callback carries either a result or an exception pointer; the error's text must reach the
    // caller unchanged.
    const auto error = std::make_exception_ptr(base::Error("Recognition request was canceled"));
    const Case cases[] = {
        {"non-final results are ignored", {SystemSpeechRecognizer::Result{false, "partial"}, SystemSpeechRecognizer::Result{true, "whole\n"}}, true,
         "whole"},
        {"the first final wins", {SystemSpeechRecognizer::Result{true, "first"}, SystemSpeechRecognizer::Result{true, "second"}}, true, "first"},
        {"an error passes through", {error, SystemSpeechRecognizer::Result{true, "late"}}, true, "Recognition request was canceled"},
        {"only spaces", {SystemSpeechRecognizer::Result{true, "   "}}, true, "System speech recognition completed without transcript text."},
        {"not available", {SystemSpeechRecognizer::Result{true, "never"}}, false, "System speech recognition is unavailable for the selected language."},
    };
    for (const auto& c : cases) {
        recognizer->script("en_GB", c.callbacks, c.available);
        std::string text;
        // Text and error share one expectation: `text` counts only if nothing was thrown. If run()
        // throws, the assignment does not happen and `text` stays empty.
        const std::string failure = errorOf([&] { text = run(engine.transcribe(request("en_GB"))).text; });
        EXPECT_EQ(failure.empty() ? text : failure, c.expected) << c.name;
        // Checked within the loop so that the failing endings, too, must remove their audio file.
        expectNoAudioLeft();
    }
    // No script was given for fr_FR, which the recogniser treats as a language it does not have.
    EXPECT_EQ(errorOf([&] { run(engine.transcribe(request("fr_FR"))); }), "System speech recognition is unavailable for the selected language.");
    // The last case left en_GB unavailable, yet the error is about the audio, so the empty request
    // is refused before the recogniser's availability matters.
    EXPECT_EQ(errorOf([&] { run(engine.transcribe(request("en_GB", {}))); }),
              "No audio was captured. Please hold the microphone button while speaking and ensure the remote is connected.");
    expectNoAudioLeft();
}

// The recogniser keeps its model between transcriptions; unloading the engine is what frees it.
TEST_F(AppleSpeechTranscriptionEngineIntegrationTest, UnloadingFreesTheRecognisersModels) {
    recognizer->script("en_GB", {SystemSpeechRecognizer::Result{true, "heard"}});
    for (int i = 0; i < 2; ++i) EXPECT_EQ(run(engine.transcribe(request("en_GB"))).text, "heard");
    // Still zero after two transcriptions: a transcription must not free the model that the next
    // one would need.
    EXPECT_EQ(recognizer->unloadCount(), 0);
    run(engine.unload());
    EXPECT_EQ(recognizer->unloadCount(), 1);
}

// Loading the engine loads pocketsphinx's model, so that the first transcription does not wait
// for it, and the engine's memory is what the recogniser holds; a model that cannot be loaded
// fails the load.
TEST(AppleSpeechTranscriptionEngineLoadTest, LoadsTheRecognisersModelAndReportsItsMemoryUntilUnloaded) {
    platform::testing::ensureApplication();
    const platform::testing::TemporaryDirectory folder;
    {
        // The inner scope takes this recogniser out again before the one with the absent model
        // folder is installed.
        const platform::testing::ScopedSpeechRecognizer installed{platform::SystemSpeechRecognizerBackend::pocketsphinx()};
        const auto engine = run(AppleSpeechTranscriptionEngine::load("apple-speech"));
        const std::uint64_t loaded = SystemSpeechRecognizer::loadedModelBytes();
        // A lower bound only, to show that a real model is in memory; the exact size is compared
        // between engine and recogniser below.
        EXPECT_GT(loaded, 30'000'000u) << "pocketsphinx's US English model";
        EXPECT_EQ(engine->memoryBytes(), loaded);
        run(engine->unload());
        // The engine object outlives its unload and must then report nothing held.
        EXPECT_EQ(engine->memoryBytes(), 0u);
    }
    const platform::testing::ScopedSpeechRecognizer missing{platform::SystemSpeechRecognizerBackend::pocketsphinx(folder.path() / "no-model")};
    EXPECT_EQ(errorOf([] { run(AppleSpeechTranscriptionEngine::load("apple-speech")); }),
              "The speech model in " + (folder.path() / "no-model").string() + " cannot be loaded.");
    // A load that fails must not leave part of a model counted as loaded.
    EXPECT_EQ(SystemSpeechRecognizer::loadedModelBytes(), 0u);
}

TEST(BundledLocalTranscriptionEngineFactoryTest, PicksTheEngineByArtifactFormat) {
    platform::testing::ensureApplication();
    struct Case {
        LocalTranscriptionArtifactFormat format;
        LocalTranscriptionEngineType engineType;
        std::string expected;  // the engine's model id, or the error's text
    };
    // The format is looked at first: systemSpeech gives the system engine even with the type
    // voxtral. Within a format the type can still be refused, as with whisperCppModel and
    // coreWhisper, and an unknown format is refused even with a type that has an engine.
    const Case cases[] = {
        {LocalTranscriptionArtifactFormat::systemSpeech, LocalTranscriptionEngineType::voxtral, "apple-speech"},
        {LocalTranscriptionArtifactFormat::whisperCppModel, LocalTranscriptionEngineType::coreWhisper,
         "Local ASR engine `coreWhisper` is not supported by the whisper.cpp adapter."},
        {LocalTranscriptionArtifactFormat::whisperCppModel, LocalTranscriptionEngineType::whisperCpp,
         "whisper.cpp executable not found. Install whisper.cpp so `whisper-cli` is on PATH, or bundle a compatible executable with Mirelune."},
        {LocalTranscriptionArtifactFormat::coreWhisperManaged, LocalTranscriptionEngineType::coreWhisper,
         "CoreWhisper model is not installed. Download it from Transcription settings."},
        {LocalTranscriptionArtifactFormat::mlxCheckpointDirectory, LocalTranscriptionEngineType::qwen3ASR,
         "MLX runtime is not available on this platform."},
        {LocalTranscriptionArtifactFormat::mlxCheckpointDirectory, LocalTranscriptionEngineType::whisperCpp,
         "Local model 'apple-speech' is not supported in this version of the app."},
        {LocalTranscriptionArtifactFormat::cantorelModule, LocalTranscriptionEngineType::cantorelWhisper, "apple-speech"},
        {LocalTranscriptionArtifactFormat::cantorelModule, LocalTranscriptionEngineType::qwen3ASR,
         "Local model 'apple-speech' is not supported in this version of the app."},
        {LocalTranscriptionArtifactFormat::unknown, LocalTranscriptionEngineType::cantorelWhisper,
         "Local model 'apple-speech' is not supported in this version of the app."},
        {LocalTranscriptionArtifactFormat::unknown, LocalTranscriptionEngineType::whisperCpp,
         "Local model 'apple-speech' is not supported in this version of the app."},
    };
    BundledLocalTranscriptionEngineFactory factory(
        WhisperCPPTranscriptionEngineFactory(WhisperCPPExecutableLocator{}, std::make_shared<testing::ScriptedProcessRunner>(), "/tmp"));
    for (const auto& c : cases) {
        auto descriptor = appleSpeech(c.format);
        descriptor.engineType = c.engineType;
        std::string loaded;
        // The rows share the id "apple-speech", so a successful load shows up as that id. The
        // folder "/nowhere" holds no model, so the two rows that load do so without reading one.
        const std::string failure = errorOf([&] { loaded = run(factory.loadEngine(descriptor, "/nowhere"))->modelID(); });
        EXPECT_EQ(failure.empty() ? loaded : failure, c.expected);
    }
}

// The real recogniser behind the factory's row, on pocketsphinx's own test recording.
TEST(AppleSpeechEndToEndIntegrationTest, RecognisesTheRecordingThroughTheSystemRow) {
    platform::testing::ensureApplication();
    platform::testing::ScopedHome home;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale previous = icu::Locale::getDefault();
    // The request below says "auto", which follows ICU's default locale; the recording is English,
    // so the default is set to match.
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    std::ifstream raw("/usr/share/pocketsphinx/test/data/goforward.raw", std::ios::binary);
    ASSERT_TRUE(raw) << "pocketsphinx-testdata is not installed";
    std::vector<PCMFrame> recording;
    // The last read may come up short and fail the stream, but gcount() still tells how much
    // arrived. A file of 1500 bytes gives chunks of 640, 640 and 220; the read after that gets 0
    // bytes and ends the loop.
    for (base::Bytes chunk(640); raw.read(reinterpret_cast<char*>(chunk.data()), 640) || raw.gcount() > 0;) {
        chunk.resize(static_cast<std::size_t>(raw.gcount()));
        // Two bytes make one mono sample, so the short chunk of 220 bytes counts as 110 samples.
        recording.push_back(PCMFrame{chunk, 16000, 1, static_cast<std::int64_t>(chunk.size() / 2)});
        // Brings the buffer back to 640 bytes, as the next read writes that many into it whatever
        // the last chunk's size was.
        chunk.assign(640, 0);
    }
    auto factory = BundledLocalTranscriptionEngineFactory::standard();
    auto engine = run(factory.loadEngine(appleSpeech(), "/"));
    const auto result = run(engine->transcribe(request("auto", recording)));
    EXPECT_EQ(result, (TranscriptionResult{"go forward ten meters", std::nullopt, std::nullopt, std::nullopt, "pocketsphinx"}));
    // Asked of the same engine after a success: the locale is judged per request and not fixed
    // when the engine is loaded.
    EXPECT_EQ(errorOf([&] { run(engine->transcribe(request("de-DE", recording))); }), "System speech recognition is unavailable for the selected language.");
    icu::Locale::setDefault(previous, status);
}

}  // namespace
}  // namespace sonatra

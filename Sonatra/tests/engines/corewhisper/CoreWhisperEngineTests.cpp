/*
 * Checks how the transcription engine and its factory use a Whisper package, with a fake in the
 * package's place. Each test writes a model folder holding a JSON script of results, progress
 * texts and errors, loads an engine from it and compares what the engine returns with what the
 * fake recorded. The preview tests also control timing: the script can pause the fake's
 * transcription after a progress text until the test resumes it. State the fake changes on its
 * pool thread is read under its mutex while a transcription may still run.
 */
#include "engines/local/LocalEngineTestSupport.h"
#include "engines/packages/PackageEngineTestSupport.h"

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngine.h>
#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionEngineFactory.h>
#include <sonatra/testing/FakeCoreWhisperPackage.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using keelbase::TranscriptionProviderOptionValue;
using platform::testing::run;
using testing::failureText;
using testing::packageRequest;

class CoreWhisperEngineIntegrationTest : public ::testing::Test {
protected:
    CoreWhisperEngineIntegrationTest() { platform::testing::ensureApplication(); }

    // The artifact format stays the same for every engine type, so a refusal of another type is
    // due to the type alone.
    static keelbase::LocalTranscriptionModelDescriptor descriptor(LocalTranscriptionEngineType type = LocalTranscriptionEngineType::coreWhisper) {
        return testing::localModel("whisper-base", {"auto"}, type, LocalTranscriptionArtifactFormat::coreWhisperManaged);
    }
    // Every call writes to the same folder, so a test that needs another script calls this again
    // and uses the newly loaded engine.
    std::shared_ptr<CoreWhisperTranscriptionEngine> engine(const base::Json& script = base::Json::object()) {
        testing::writeCoreWhisperModelFolder(folders / "model", script);
        // The temporary factory lives to the end of the full expression, so it is still there
        // while run waits for the load.
        auto loaded = run(CoreWhisperTranscriptionEngineFactory(package).loadEngine(descriptor(), folders / "model"));
        return std::dynamic_pointer_cast<CoreWhisperTranscriptionEngine>(loaded);
    }
    // Spins the event loop until the package's transcriptions have ended and their callers resumed.
    // Until `count` transcriptions have ended (`counter`: on the pool thread, or back on the
    // engine's thread, where it has handed on their results before the next event).
    void waitForTranscriptions(int count, int testing::FakeCoreWhisperPackage::State::*counter = &testing::FakeCoreWhisperPackage::State::transcriptionsEnded) {
        const bool ended = platform::testing::eventually(
            [&] {
                // The counters are changed on other threads, hence the lock for every look at
                // them.
                std::lock_guard lock(package->state->mutex);
                // The counter is a pointer to a member, applied to the raw pointer because smart
                // pointers have no such operator. More endings than asked for also satisfy the
                // wait.
                return package->state.get()->*counter >= count;
            },
            [] { platform::testing::processEvents(); });
        ASSERT_TRUE(ended) << count << " transcriptions never ended";
        // Delivers what was still queued when the counter reached its value.
        platform::testing::processEvents();
    }

    platform::testing::TemporaryDirectory folders;
    std::shared_ptr<testing::FakeCoreWhisperPackage> package = std::make_shared<testing::FakeCoreWhisperPackage>();
    // Declared last because it is built from the package's state; it is also destroyed first,
    // while the package still exists.
    const platform::testing::ThreadGate::Opening opening{package->state->resume};
};

TEST_F(CoreWhisperEngineIntegrationTest, LoadsOnlyCompleteFoldersOfItsEngineType) {
    testing::writeCoreWhisperModelFolder(folders / "complete", {{"results", {"hi"}}});
    testing::writeCoreWhisperModelFolder(folders / "incomplete", {}, false);
    testing::writeCoreWhisperModelFolder(folders / "broken", {{"pipelineError", "cannot compile the decoder"}});
    // The rows fix the order of the checks as well as their texts: an incomplete folder is
    // reported as not installed even without a package, so the folder is looked at before the
    // runtime.
    struct Case {
        LocalTranscriptionEngineType type;
        std::string folder;
        std::shared_ptr<CoreWhisperPackage> package;
        std::string expected;  // the error's text, or "" for an engine
    } cases[] = {
        {LocalTranscriptionEngineType::whisperCpp, "complete", package, "CoreWhisper does not support local engine `whisperCpp`."},
        {LocalTranscriptionEngineType::coreWhisper, "incomplete", package, "CoreWhisper model is not installed. Download it from Transcription settings."},
        {LocalTranscriptionEngineType::coreWhisper, "broken", package, "cannot compile the decoder"},
        {LocalTranscriptionEngineType::coreWhisper, "complete", package, ""},
        {LocalTranscriptionEngineType::coreWhisper, "complete", nullptr, "CoreWhisper runtime is not available on this platform."},
        {LocalTranscriptionEngineType::coreWhisper, "incomplete", nullptr, "CoreWhisper model is not installed. Download it from Transcription settings."},
    };
    for (const auto& c : cases) {
        std::shared_ptr<LocalTranscriptionEngine> loaded;
        auto failure = failureText([&] { loaded = run(CoreWhisperTranscriptionEngineFactory(c.package).loadEngine(descriptor(c.type), folders / c.folder)); });
        // An engine counts as the empty text, whatever failureText gives for a call that did not
        // fail.
        EXPECT_EQ(loaded ? "" : failure, c.expected) << c.folder;
        if (loaded) {
            EXPECT_EQ(loaded->modelID(), "whisper-base");
        }
    }
    auto made = package->calls->named("makePipeline");
    // The two calls come from the broken and the complete folder. The wrong type and the
    // incomplete folder are turned away earlier, and the last two rows have no package to call.
    ASSERT_EQ(made.size(), 2u) << "only complete folders reach the package";
    // The complete folder came after the broken one, so the last configuration is its own.
    EXPECT_EQ(package->state->configurations.back(),
              (CoreWhisperPackage::PipelineConfiguration{folders / "complete", true, true, false, false, false, CoreWhisperPackage::LogLevel::none}));
}

TEST_F(CoreWhisperEngineIntegrationTest, DecodingOptionsFollowTheRequestsOptions) {
    auto loaded = engine();
    // Filled by position, so a field added or moved in DecodingOptions must be matched here.
    const CoreWhisperPackage::DecodingOptions usual{false, CoreWhisperPackage::DecodingTask::transcribe, std::nullopt, 0.0f, 0.2f, 2, 224, 5, true, false, false, false,
                                         {},    false,                            2.4f,          -1.0f, -1.5f, 0.4f, 1.0f};
    // What accuracy_first and translation change together; the fields not assigned below must keep
    // their usual values.
    auto accurate = usual;
    accurate.task = CoreWhisperPackage::DecodingTask::translate;
    // The request says zh-Hans, and the package gets the language without its script part.
    accurate.language = "zh";
    accurate.temperatureFallbackCount = 4;
    accurate.compressionRatioThreshold = 2.2f;
    accurate.logProbThreshold = -1.2f;
    accurate.noSpeechThreshold = 0.3f;
    // The option arrives as the text "true", not as a boolean, and so has no effect: the language
    // is all that differs.
    auto german = usual;
    german.language = "de";
    struct Case {
        const char* name;
        std::optional<std::string> language;
        TranscriptionProviderOptions options;
        CoreWhisperPackage::DecodingOptions expected;
    } cases[] = {
        {"usual, automatic", "auto", {}, usual},
        {"no language", std::nullopt, {}, usual},
        {"accuracy first and translation", "zh-Hans",
         {{"accuracy_first", TranscriptionProviderOptionValue::boolean(true)}, {"translate_to_english", TranscriptionProviderOptionValue::boolean(true)}},
         accurate},
        {"accuracy first as text", "de", {{"accuracy_first", TranscriptionProviderOptionValue::string("true")}}, german},
    };
    for (const auto& c : cases) {
        auto request = packageRequest("whisper-base", c.language);
        request.providerOptions = c.options;
        EXPECT_EQ(loaded->decodingOptions(request), c.expected) << c.name;
    }
}

TEST_F(CoreWhisperEngineIntegrationTest, JoinsTheResultsAndReportsTheRoutedLanguage) {
    // Results are joined with one space and trimmed at both ends, while spaces inside a result
    // stay, as in "a  b c". If nothing is left after trimming, the outcome is an error. With
    // "auto" no language is reported.
    struct Case {
        std::vector<std::string> results;
        std::optional<std::string> language;
        std::string expected;  // the text, or the error's
        std::optional<std::string> expectedLanguage;
    } cases[] = {
        {{" open the", "door  "}, "zh-Hans", "open the door", "zh-Hans"},
        {{"a  b", "c"}, "auto", "a  b c", std::nullopt},
        {{" ", ""}, "en", "CoreWhisper completed without transcript text.", std::nullopt},
        {{}, "en", "CoreWhisper completed without transcript text.", std::nullopt},
    };
    for (const auto& c : cases) {
        auto loaded = engine({{"results", c.results}});
        TranscriptionResult result;
        auto failure = failureText([&] { result = run(loaded->transcribe(packageRequest("whisper-base", c.language, 2))); });
        // The text stays empty when the transcription throws, so the error is compared in its
        // place.
        EXPECT_EQ(result.text.empty() ? failure : result.text, c.expected);
        EXPECT_EQ(result.language, c.expectedLanguage);
        if (!result.text.empty()) {
            EXPECT_EQ(result.providerDiagnostics, "CoreWhisper");
        }
    }
    // The first case's call: two frames of 320 samples make 640, and a plain transcription asks
    // for no progress.
    EXPECT_EQ(package->calls->named("transcribe").front().arguments, (base::Json{{"samples", 640}, {"progress", false}}));
    auto loaded = engine({{"results", {"hi"}}});
    auto empty = packageRequest("whisper-base", "en", 0);
    EXPECT_EQ(failureText([&] { run(loaded->transcribe(empty)); }), SonatraError::emptyAudio().what());
    // A frame without samples must count as no audio, just like a missing frame.
    empty.audioFrames = {PCMFrame{{}, 16000, 1, 0}};
    EXPECT_EQ(failureText([&] { run(loaded->transcribe(empty)); }), SonatraError::emptyAudio().what());
    // The stream itself is made without an error; the failure reaches the consumer on reading.
    EXPECT_EQ(testing::drain(run(loaded->previewStream(empty))).failure, SonatraError::emptyAudio().what());
}

TEST_F(CoreWhisperEngineIntegrationTest, ASlowPreviewConsumerSeesOnlyTheNewestText) {
    auto loaded = engine({{"progress", {" open", "open the "}}, {"results", {"open the door"}}});
    auto previews = run(loaded->previewStream(packageRequest("whisper-base")));
    // Waits for the return to the engine's thread. The end on the pool thread would be too early,
    // since the final text might not have replaced the previews yet.
    waitForTranscriptions(1, &testing::FakeCoreWhisperPackage::State::transcriptionsReturned);
    // Nothing was read until now, so both progress texts have been overwritten by the result
    // instead of queueing up.
    EXPECT_EQ(testing::drain(std::move(previews)).values, (std::vector<std::string>{"open the door"}));
    EXPECT_EQ(package->calls->named("transcribe").front().arguments["progress"], true);
}

TEST_F(CoreWhisperEngineIntegrationTest, APreviewConsumerThatStopsMakesThePackageStop) {
    auto loaded = engine({{"progress", {"one", "one two"}}, {"pauseAfterProgress", 1}, {"results", {"one two"}}});
    {
        // The inner scope destroys the stream while the package is paused after "one", so the
        // consumer is gone before the second progress text comes.
        auto previews = run(loaded->previewStream(packageRequest("whisper-base")));
        EXPECT_EQ(run(previews.next()), "one");
    }
    package->resume();
    waitForTranscriptions(1);
    std::lock_guard lock(package->state->mutex);
    // One answer per progress text: go on while the consumer was there, stop once it had left.
    EXPECT_EQ(package->state->progressAnswers, (std::vector<bool>{true, false}));
}

TEST_F(CoreWhisperEngineIntegrationTest, APreviewThatFailsGivesItsTextsThenTheError) {
    auto loaded = engine({{"progress", {"one"}}, {"pauseAfterProgress", 1}, {"transcribeError", "decoder failed"}});
    auto previews = run(loaded->previewStream(packageRequest("whisper-base")));
    // Read while the package is still paused, so the text is taken before the error can arrive.
    EXPECT_EQ(run(previews.next()), "one");
    package->resume();
    EXPECT_EQ(failureText([&] { run(previews.next()); }), "decoder failed");
}

TEST_F(CoreWhisperEngineIntegrationTest, UnloadUnloadsThePipelinesModels) {
    auto loaded = engine();
    run(loaded->unload());
    EXPECT_EQ(package->calls->named("unloadModels").size(), 1u);
}

}  // namespace
}  // namespace sonatra

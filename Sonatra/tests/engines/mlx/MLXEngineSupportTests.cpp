/*
 * Checks the helpers between a transcription request and the MLX speech package. On the way in, a
 * request becomes samples and a configuration, with its language normalised and its options read
 * by type. On the way out, a stream of generation events becomes either one output or a stream of
 * preview texts, and an output becomes a result. The streams are scripted through a continuation,
 * so each test decides what is queued before the consumer reads and how the source ends.
 */
#include "engines/packages/PackageEngineTestSupport.h"

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/mlx/MLXEngineSupport.h>
#include <sonatra/engines/mlx/MLXTranscriptionError.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::LocalTranscriptionEngineType;
using keelbase::TranscriptionProviderOptionValue;
using testing::drain;
using testing::failureText;
using testing::packageRequest;
using namespace MLXEngineSupport;
using Events = MLXSpeechPackage::GenerationStream;
using TextPiece = MLXSpeechPackage::TextPiece;
using Info = MLXSpeechPackage::Info;
using Output = MLXSpeechPackage::Output;

// Only the exact codes "zh-Hant" and "zh-Hans" shorten to "zh"; another case or a longer tag
// passes unchanged. With nothing or an empty text requested, senseVoice gets "auto" and parakeet
// gets no language. "auto" itself is kept for qwen3ASR and dropped for granite, while "AUTO"
// counts as an ordinary code.
TEST(MLXEngineSupportTest, NormalisesTheLanguageByEngineType) {
    struct Case {
        LocalTranscriptionEngineType type;
        std::optional<std::string> requested;
        std::optional<std::string> expected;
    } cases[] = {
        {LocalTranscriptionEngineType::qwen3ASR, "auto", "auto"},
        {LocalTranscriptionEngineType::senseVoice, std::nullopt, "auto"},
        {LocalTranscriptionEngineType::senseVoice, "", "auto"},
        {LocalTranscriptionEngineType::granite, "auto", std::nullopt},
        {LocalTranscriptionEngineType::parakeet, "", std::nullopt},
        {LocalTranscriptionEngineType::granite, "zh-Hant", "zh"},
        {LocalTranscriptionEngineType::qwen3ASR, "zh-Hans", "zh"},
        {LocalTranscriptionEngineType::qwen3ASR, "zh-hant", "zh-hant"},
        {LocalTranscriptionEngineType::qwen3ASR, "zh-Hant-TW", "zh-Hant-TW"},
        {LocalTranscriptionEngineType::qwen3ASR, "AUTO", "AUTO"},
        {LocalTranscriptionEngineType::cohere, "de", "de"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizedMLXLanguage(c.type, c.requested), c.expected) << c.requested.value_or("(none)");
}

TEST(MLXEngineSupportTest, ResolvesTheConfigurationFromOptionsAndHint) {
    using Options = TranscriptionProviderOptions;
    // Options count only with the right type: accuracy_first as the text "true" or the number 1
    // leaves the defaults of 1024, 1200 and 1 in place. The hint stands in for both context and
    // prompt where their own option is missing or blank, so " hint " fills both as "hint". A blank
    // hint gives empty texts, which is not the same as none.
    struct Case {
        const char* name;
        Options options;
        std::optional<std::string> hint;
        MLXInferenceConfiguration expected;
    } cases[] = {
        {"defaults", {}, std::nullopt, {std::nullopt, 1024, 1200.0f, 1.0f, std::nullopt, std::nullopt, false}},
        {"accuracy first", {{"accuracy_first", TranscriptionProviderOptionValue::boolean(true)}}, std::nullopt,
         {std::nullopt, 8192, 90.0f, 2.5f, std::nullopt, std::nullopt, false}},
        {"accuracy first as text", {{"accuracy_first", TranscriptionProviderOptionValue::string("true")}}, std::nullopt,
         {std::nullopt, 1024, 1200.0f, 1.0f, std::nullopt, std::nullopt, false}},
        {"accuracy first as number", {{"accuracy_first", TranscriptionProviderOptionValue::number(1)}}, std::nullopt,
         {std::nullopt, 1024, 1200.0f, 1.0f, std::nullopt, std::nullopt, false}},
        {"texts trimmed",
         {{"recognition_context", TranscriptionProviderOptionValue::string("  names \n")},
          {"recognition_prompt", TranscriptionProviderOptionValue::string("\tprompt ")},
          {"enable_itn", TranscriptionProviderOptionValue::boolean(true)}},
         "hint",
         {std::nullopt, 1024, 1200.0f, 1.0f, "names", "prompt", true}},
        {"blank context falls back to the hint", {{"recognition_context", TranscriptionProviderOptionValue::string("   ")}}, " hint ",
         {std::nullopt, 1024, 1200.0f, 1.0f, "hint", "hint", false}},
        {"blank hint is an empty text", {}, "   ", {std::nullopt, 1024, 1200.0f, 1.0f, "", "", false}},
        {"itn as text ignored", {{"enable_itn", TranscriptionProviderOptionValue::string("true")}}, std::nullopt,
         {std::nullopt, 1024, 1200.0f, 1.0f, std::nullopt, std::nullopt, false}},
    };
    for (const auto& c : cases) {
        // granite drops "auto", which is why every row expects no language.
        auto request = packageRequest("m", "auto");
        request.providerOptions = c.options;
        request.promptHint = c.hint;
        EXPECT_EQ(resolvedMLXInferenceConfiguration(LocalTranscriptionEngineType::granite, request), c.expected) << c.name;
    }
}

TEST(MLXEngineSupportTest, PreparesSamplesAndRefusesEmptyAudio) {
    auto request = packageRequest("m", "zh-Hans", 2);
    auto input = prepareMLXTranscriptionInput(request, LocalTranscriptionEngineType::qwen3ASR);
    // Two frames of 320 samples are joined into one array of 640.
    ASSERT_EQ(input.audioArray.size(), 640u);
    // 16-bit samples are divided by 32768, so the sample value 1 becomes 1/32768 and 320 becomes
    // 320/32768.
    EXPECT_FLOAT_EQ(input.audioArray[0], 1.0f / 32768);
    EXPECT_FLOAT_EQ(input.audioArray[319], 320.0f / 32768);
    EXPECT_EQ(input.configuration.language, "zh");

    const std::string emptyAudio = SonatraError::emptyAudio().what();
    request.audioFrames.clear();
    EXPECT_EQ(failureText([&] { prepareMLXTranscriptionInput(request, LocalTranscriptionEngineType::qwen3ASR); }), emptyAudio);
    // Frames that hold no samples must fail just like a request without frames, so counting the
    // frames is not enough.
    request.audioFrames = {PCMFrame{{}, 16000, 1, 0}, PCMFrame{{}, 16000, 1, 0}};
    EXPECT_EQ(failureText([&] { prepareMLXTranscriptionInput(request, LocalTranscriptionEngineType::qwen3ASR); }), emptyAudio);
}

TEST(MLXEngineSupportTest, MakesResultsFromTrimmedTextWithTheLanguageFallback) {
    struct Case {
        std::string text;
        std::optional<std::string> detected;
        std::optional<std::string> route;
        std::optional<std::string> expectedLanguage;
    } cases[] = {
        {"  hello \n", "de", "en", "de"},
        {"hello", std::nullopt, "auto", "auto"},
        {"hello", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The detected language comes before the one in the request, as in the first row where
        // "de" beats "en". Without a detected one the request's is passed on as it is, even
        // "auto".
        auto result = makeMLXTranscriptionResult(packageRequest("m", c.route), {c.text, {}, c.detected, {}}, "MLX Test");
        EXPECT_EQ(result, (TranscriptionResult{"hello", std::nullopt, c.expectedLanguage, std::nullopt, "MLX Test"}));
    }
    // A text of line breaks alone is empty once trimmed and becomes an error instead of an empty
    // transcript.
    EXPECT_EQ(failureText([] { makeMLXTranscriptionResult(packageRequest("m"), {"\n\n", {}, {}, {}}, "MLX Test"); }),
              "MLX completed without transcript text.");
}

TEST(MLXEngineSupportTest, TheStandardParametersCarryTheConfiguration) {
    MLXInferenceConfiguration configuration{"de", 8192, 90.0f, 2.5f, "context", "prompt", true};
    // From the configuration come 8192, "de", 90 and 2.5. The context and prompt texts have no
    // place in these parameters, and the other numbers are fixed.
    EXPECT_EQ(standardGenerateParameters(configuration),
              (MLXSpeechPackage::GenerateParameters{8192, 0.0f, 0.95f, 0, false, "de", 90.0f, 2.5f, 1.0f, 32}));
}

// Makes a stream whose events are all queued and whose end is already set before anyone reads it.
// A null failure ends it normally; otherwise the reader gets the queued events first and then the
// error.
Events events(std::vector<MLXSpeechPackage::GenerationEvent> scripted, std::exception_ptr failure = nullptr) {
    auto [stream, continuation] = Events::make();
    for (auto& event : scripted) continuation.yield(std::move(event));
    continuation.finish(failure);
    // A name from a structured binding is not moved implicitly on return, so the move has to be
    // written out.
    return std::move(stream);
}

TEST(MLXEngineSupportTest, DrainsAStreamIntoOneOutput) {
    // Without a final output the pieces are joined untrimmed and take the fallback language. Once
    // there is a final output it stands as it is: later pieces add nothing, and its missing
    // language is not filled in, as the "two" row shows despite its fallback "en". Info events
    // leave no trace in the text.
    struct Case {
        const char* name;
        std::vector<MLXSpeechPackage::GenerationEvent> events;
        std::optional<std::string> fallback;
        Output expected;
    } cases[] = {
        {"pieces without a final", {TextPiece{" open"}, Info{"tick"}, TextPiece{" the door "}}, "en", {" open the door ", {}, "en", {}}},
        {"final then more pieces", {TextPiece{"a"}, Output{"final", {{"final", 0, 1}}, "de", {3, 4, 0.5, 1.5}}, TextPiece{" b"}},
         std::nullopt, {"final", {{"final", 0, 1}}, "de", {3, 4, 0.5, 1.5}}},
        {"a later final wins", {Output{"one", {}, {}, {}}, Output{"two", {}, {}, {}}}, "en", {"two", {}, {}, {}}},
        {"nothing", {}, std::nullopt, {"", {}, std::nullopt, {}}},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::testing::run(collectStreamOutput(events(c.events), c.fallback)), c.expected) << c.name;

    // An error after the first piece reaches the caller, and the partial text is not returned.
    auto failing = events({TextPiece{"a"}}, std::make_exception_ptr(std::runtime_error("decoder failed")));
    EXPECT_EQ(failureText([&] { platform::testing::run(collectStreamOutput(std::move(failing), std::nullopt)); }), "decoder failed");
}

TEST(MLXEngineSupportTest, PreviewStreamsYieldTheWholeTrimmedTextSoFar) {
    auto made = Events::make();
    auto continuation = made.second;
    auto previews = mlxPreviewStream(std::move(made.first));
    testing::DrainedStream seen;
    // The coroutine lambda is a temporary that captures by reference. That holds because run takes
    // it to its end within this same statement.
    platform::testing::run([&]() -> QCoro::Task<void> {
        continuation.yield(TextPiece{" open"});
        // Reading after each piece keeps the earlier preview from being replaced by the next one.
        // The dereference relies on the stream still being open.
        seen.values.push_back(*co_await previews.next());
        continuation.yield(Info{"tick"});
        continuation.yield(TextPiece{" the door"});
        seen.values.push_back(*co_await previews.next());
        continuation.yield(TextPiece{"   "});
        // The final output replaces the joined pieces instead of being added to them. Nothing is
        // read between the blank piece and this one, so the loop below sees only the final text,
        // trimmed.
        continuation.yield(Output{" Open the door. ", {}, {}, {}});
        continuation.finish();
        while (auto value = co_await previews.next()) seen.values.push_back(*value);
    }());
    EXPECT_EQ(seen.values, (std::vector<std::string>{"open", "open the door", "Open the door."}));
}

TEST(MLXEngineSupportTest, PreviewStreamsKeepOnlyTheNewestTextAndEndAsTheSourceEnds) {
    // All pieces are queued before the first read, so "a" and "a b" are overtaken and only "a b c"
    // comes out. An error is reported after that last text, while a cancelled source counts as a
    // normal end with no failure text.
    struct Case {
        const char* name;
        std::exception_ptr failure;
        testing::DrainedStream expected;
    } cases[] = {
        {"a slow consumer", nullptr, {{"a b c"}, ""}},
        {"an error", std::make_exception_ptr(std::runtime_error("decoder failed")), {{"a b c"}, "decoder failed"}},
        {"a cancelled source", std::make_exception_ptr(base::CancellationError()), {{"a b c"}, ""}},
    };
    for (auto& c : cases) {
        auto drained = drain(mlxPreviewStream(events({TextPiece{"a"}, TextPiece{" b"}, TextPiece{" c"}}, c.failure)));
        EXPECT_EQ(drained.values, c.expected.values) << c.name;
        EXPECT_EQ(drained.failure, c.expected.failure) << c.name;
    }
}

TEST(MLXEngineSupportTest, AConsumerThatLetsGoEndsTheProducer) {
    auto [source, continuation] = Events::make();
    bool sourceReleased = false;
    // The continuation stays in scope to the end of the test, so the callback can only be set off
    // from the consumer's side.
    continuation.setOnTermination([&] { sourceReleased = true; });
    {
        // The inner block ends the preview stream's life after one value, while the source is
        // still open and has not been finished.
        auto previews = mlxPreviewStream(std::move(source));
        continuation.yield(MLXSpeechPackage::TextPiece{"hello"});
        EXPECT_EQ(platform::testing::run(previews.next()), "hello");
    }
    // Letting go may need a turn of the event loop to reach the source, so the flag is read only
    // afterwards.
    platform::testing::processEvents();
    EXPECT_TRUE(sourceReleased);
}

TEST(MLXEngineSupportTest, AFailedPreviewStreamEndsAtOnceWithItsError) {
    // Lets a failure found before any generation reach the consumer through the stream itself,
    // with no text ahead of it.
    auto drained = drain(failedPreviewStream(std::make_exception_ptr(SonatraError::emptyAudio())));
    EXPECT_TRUE(drained.values.empty());
    EXPECT_EQ(drained.failure, SonatraError::emptyAudio().what());
}

}  // namespace
}  // namespace sonatra

/*
 * Tests Soniox realtime transcription in two layers. The first calls the parts alone: building the
 * start message, accumulating tokens, parsing them and wording errors. The second runs a whole
 * session against a fake service on the same event loop: the start message goes out first, then
 * audio, then an end request that the fake answers with its closing tokens. Because both sides
 * share that loop, a test has to let it turn until the fake has received something before relying
 * on it.
 */
#include "RealtimeTestSupport.h"

#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/realtime/SonioxRealtimeError.h>
#include <sonatra/realtime/SonioxRealtimeStartMessageBuilder.h>
#include <sonatra/realtime/SonioxRealtimeTokenAccumulator.h>
#include <sonatra/realtime/SonioxRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/SonioxRealtimeTranscriptionSession.h>
#include <sonatra/testing/SonioxRealtimeServiceFake.h>

#include <platform/testing/ManualScheduler.h>

#include <base/JsonCoding.h>

namespace sonatra {
namespace {

using keelbase::TranscriptionProviderOptionValue;
using platform::testing::run;
using testing::SonioxRealtimeServiceFake;

TEST(SonioxRealtimeTranscriptionTest, WritesTheStartMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> hints;
        TranscriptionProviderOptions options;
        std::optional<std::string> promptHint;
        const char* expected;
    };
    // The messages are compared as exact strings, so key order counts too. Settings that are
    // absent or false are left out, and the string "true" does not pass for a boolean. Terms are
    // split at commas and line breaks, trimmed, and dropped if blank, so the text in the second
    // row gives three. An empty prompt hint still produces a context object, though an empty one,
    // while " a hint " keeps its spaces.
    const Case cases[] = {
        {"nothing set", {}, {}, std::nullopt, R"({"audio_format":"pcm_s16le","model":"stt-rt","num_channels":1,"sample_rate":16000})"},
        {"terms only",
         {"en", "de"},
         {{"context_terms", TranscriptionProviderOptionValue::string(" alpha, beta\n\n gamma ,")},
          {"enable_speaker_diarization", TranscriptionProviderOptionValue::boolean(false)},
          {"language_hints_strict", TranscriptionProviderOptionValue::boolean(true)}},
         std::nullopt,
         R"({"audio_format":"pcm_s16le","context":{"terms":["alpha","beta","gamma"]},"language_hints":["en","de"],"language_hints_strict":true,"model":"stt-rt","num_channels":1,"sample_rate":16000})"},
        {"empty prompt hint", {}, {{"enable_language_identification", TranscriptionProviderOptionValue::string("true")}}, "",
         R"({"audio_format":"pcm_s16le","context":{},"model":"stt-rt","num_channels":1,"sample_rate":16000})"},
        {"blank description falls back to the hint",
         {},
         {{"context_description", TranscriptionProviderOptionValue::string("  ")},
          {"enable_language_identification", TranscriptionProviderOptionValue::boolean(true)}},
         " a hint ",
         R"({"audio_format":"pcm_s16le","context":{"text":" a hint "},"enable_language_identification":true,"model":"stt-rt","num_channels":1,"sample_rate":16000})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResolvedASRLanguageRoute route;
        route.providerLanguageHints = c.hints;
        EXPECT_EQ(SonioxRealtimeStartMessageBuilder::message("stt-rt", route, c.options, c.promptHint, 16000, 1), c.expected);
    }
}

SonioxRealtimeToken token(std::string text, bool isFinal, std::optional<std::string> language = std::nullopt,
                          std::optional<std::string> status = std::nullopt) {
    return {std::move(text), isFinal, std::move(language), std::move(status)};
}

TEST(SonioxRealtimeTranscriptionTest, AccumulatesTokens) {
    struct Case {
        const char* name;
        std::vector<std::vector<SonioxRealtimeToken>> messages;
        std::string display;
        std::optional<std::string> language;
    };
    // Final text that begins with the earlier final text replaces it: "Hel" then "Hello" gives
    // "Hello", not "HelHello". Other final text is appended. Text that isn't final lasts until the
    // next message, so "x" is gone once the marker arrives. Markers are recognized despite blanks
    // and case, and their language is not counted. Both Chinese codes become "zh-Hans", but "en"
    // and "EN" count as two languages, which gives none.
    const Case cases[] = {
        {"revised final text replaces", {{token("Hel", true), token("lo", false)}, {token("Hello", true), token(" world", false)}},
         "Hello world", std::nullopt},
        {"new final text is appended", {{token("Hi", true)}, {token(" there", true)}}, "Hi there", std::nullopt},
        {"markers are dropped", {{token("Hi", true), token("x", false)}, {token(" <FIN> ", true, "en")}}, "Hi", std::nullopt},
        {"Chinese spellings are one language", {{token("你", true, "zh_CN"), token("好", true, "zh-hans")}}, "你好", "zh-Hans"},
        {"several languages are none", {{token("a", true, "en"), token("b", true, "EN")}}, "ab", std::nullopt},
        {"translations add text, not language",
         {{token("Hi", true, "en"), token(" Hallo", true, "de", "translation"), token("!", true, "en", "Source_Translation")}},
         "Hi Hallo!", "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SonioxRealtimeTokenAccumulator accumulator;
        std::string display;
        // Each call returns the full display text, so the value of the last message is the one to
        // compare.
        for (const auto& message : c.messages) display = accumulator.ingest(message);
        EXPECT_EQ(display, c.display);
        EXPECT_EQ(accumulator.detectedLanguage(), c.language);
    }
}

TEST(SonioxRealtimeTranscriptionTest, ReadsTokensAndWritesErrors) {
    // The second entry has no text and is skipped. The number 1 counts as final but the string
    // "true" does not; language is trimmed and an empty status becomes none.
    const base::Json tokens = base::parseJson(
        R"([{"text":" Hi","is_final":1,"language":" en ","translation_status":""},{"is_final":true},{"text":"x","is_final":"true"}])");
    EXPECT_EQ(SonioxRealtimeTranscriptionSession::parseTokens(&tokens),
              (std::vector<SonioxRealtimeToken>{token(" Hi", true, "en"), token("x", false)}));
    // One element that is not an object empties the whole list, so the valid "a" is lost as well.
    const base::Json mixed = base::parseJson(R"([{"text":"a"},"b"])");
    EXPECT_TRUE(SonioxRealtimeTranscriptionSession::parseTokens(&mixed).empty());
    EXPECT_EQ(SonioxRealtimeError::server("bad_request", "Audio too long", "r1").message(),
              "Soniox realtime error [bad_request] (request r1): Audio too long");
    EXPECT_EQ(SonioxRealtimeError::server("bad_request", "Audio too long", std::nullopt).message(),
              "Soniox realtime error [bad_request]: Audio too long");
}

class SonioxRealtimeTranscriptionIntegrationTest : public ::testing::Test {
protected:
    // Returns once the fake has the start message, so a test can send from the service's side
    // straight away. The provider is a local and gone by then; the session has to work without it.
    std::shared_ptr<RealtimeTranscriptionSession> start() {
        ResolvedASRLanguageRoute route;
        route.providerLanguageHints = {"en"};
        SonioxRealtimeTranscriptionProvider provider{testing::testEndpoint(server.url("/transcribe-websocket"), "stt-rt-v3"),
                                                     {{"enable_speaker_diarization", TranscriptionProviderOptionValue::boolean(true)}}};
        auto session = run(provider.startSession({route, "a meeting"}));
        testing::settle([&] { return !fake.startMessage().is_null(); });
        return session;
    }

    testing::FakeWebSocketServer server;
    // Built on the server above, so it must be declared after it. The token list is what the fake
    // answers to the end request.
    SonioxRealtimeServiceFake fake{server, testing::realtimeKey, base::parseJson(R"([{"text":" world ","is_final":true,"language":"en"}])")};
};

TEST_F(SonioxRealtimeTranscriptionIntegrationTest, StreamsTokensUntilFinished) {
    auto session = start();
    for (const auto& frame : testing::speech(2)) run(session->appendPCM16(frame));
    fake.sendTokens(base::parseJson(R"([{"text":"Hel","is_final":true,"language":"en"},{"text":"lo","is_final":false}])"));
    const auto result = [&] {
        // Two frames of 320 samples at two bytes each make 1280 bytes. Waiting for them before
        // finish() makes sure the audio was received ahead of the end request.
        testing::settle([&] { return fake.audio().size() == 2 * 640; });
        return run(session->finish());
    }();
    // The closing message holds the final " world ", so the unfinished "lo" falls away and "Hel" +
    // " world " remains, trimmed for the result.
    EXPECT_EQ(result.text, "Hel world");
    EXPECT_EQ(result.language, "en");
    EXPECT_EQ(fake.startMessage(), base::parseJson(R"({"audio_format":"pcm_s16le","context":{"text":"a meeting"},"enable_speaker_diarization":true,
        "language_hints":["en"],"model":"stt-rt-v3","num_channels":1,"sample_rate":16000})"));
    EXPECT_EQ(fake.endCount(), 1);
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
    // The second partial still has its trailing space; trimming comes with the final one. The
    // third field is true throughout, as each partial gives the whole text again.
    EXPECT_EQ(testing::drained(session->partialResults()).partials,
              (std::vector<TranscriptionPartialResult>{{"Hello", false, true}, {"Hel world ", false, true}, {"Hel world", true, true}}));
    // Once finished, finish answers with the result and sends nothing.
    EXPECT_EQ(testing::finished(*session), "Hel world");
    // Gives a second end request time to arrive, so that the count below would catch it.
    platform::testing::processEvents();
    EXPECT_EQ(fake.endCount(), 1);
}

TEST_F(SonioxRealtimeTranscriptionIntegrationTest, AServiceErrorOrANonJSONMessageFailsTheSession) {
    // An empty expected text means that some error must come, but its wording is left open for the
    // message that isn't JSON.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { fake.sendError("unauthenticated", "key sk-live-123 Bearer sk-live-123"); },
         // The key the session sent is masked wherever the service echoes it.
         "Soniox realtime error [unauthenticated] (request req-7): key [REDACTED] Bearer [REDACTED]"},
        {[&] { fake.sendText("not json"); }, ""},
    };
    for (const auto& [fail, expected] : cases) {
        auto session = start();
        fail();
        // Draining turns the event loop until the stream ends, so the session already holds its
        // error when finish() is called below.
        const auto stream = testing::drained(session->partialResults());
        ASSERT_TRUE(stream.error.has_value());
        if (!expected.empty()) {
            EXPECT_EQ(*stream.error, expected);
        }
        // The stored error comes back at once, with nothing sent.
        EXPECT_EQ(testing::finished(*session), "error: " + *stream.error);
        EXPECT_EQ(fake.endCount(), 0);
        // Both cases use the same fake server, so the first connection is closed before the next
        // session starts.
        fake.peer().close();
    }
}

TEST_F(SonioxRealtimeTranscriptionIntegrationTest, FinalizationTimesOutThirtySecondsAfterTheLatestFinish) {
    platform::testing::ManualScheduler scheduler;
    // Installed before the session starts, so the session's time-out runs on this clock and not on
    // real time.
    platform::testing::ScopedSharedScheduler installed(scheduler);
    // The fake still counts the end request but does not answer it, which leaves the session
    // waiting.
    fake.answersEnd = false;
    auto session = start();
    std::string first, second;
    testing::finishInto(session, first);
    // The first finish must have gone out before the clock moves, or its time-out would start
    // later than second 0.
    testing::settle([&] { return fake.endCount() == 1; });
    scheduler.advance(std::chrono::seconds(20));
    // This call, at second 20, restarts the time-out, which moves the deadline from second 30 to
    // second 50.
    testing::finishInto(session, second);
    scheduler.advance(std::chrono::seconds(29));
    platform::testing::processEvents();
    // The clock stands at 49, well past the first call's 30 seconds, and nothing has ended yet.
    // One more second reaches the deadline.
    EXPECT_EQ(first, "");
    scheduler.advance(std::chrono::seconds(1));
    testing::settle([&] { return !first.empty() && !second.empty(); });
    EXPECT_EQ(first, "error: Soniox realtime finalization timed out.");
    // There is one deadline for the session, so both callers fail together, with the same error.
    EXPECT_EQ(second, first);
    // The time-out also closes the connection, which the fake sees from its side.
    testing::settle([&] { return fake.peer().isClosed(); });
}

TEST_F(SonioxRealtimeTranscriptionIntegrationTest, RefusesStereoFrames) {
    auto session = start();
    // The start message announced one channel, so a two-channel frame is refused before any of its
    // bytes are sent.
    EXPECT_THROW(run(session->appendPCM16(testing::frameOf({1, 2, 3, 4}, 16000, 2))), SonatraProviderError);
    EXPECT_TRUE(fake.audio().empty());
}

}  // namespace
}  // namespace sonatra

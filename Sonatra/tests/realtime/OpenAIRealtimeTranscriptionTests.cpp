/*
 * Checks live transcription through OpenAI's realtime websocket, beginning with the URL, the
 * session update and the event parser, and then running whole sessions against an in-process fake.
 * A session opens only after the service announces it, then sends its update and streams 24 kHz
 * audio. The service turns each committed stretch of audio into an utterance, and finish commits
 * what is left and waits for its text. Tests wait for the fake to hear the audio before forcing a
 * pause, as a pause cuts whatever has arrived by then.
 */
#include "RealtimeTestSupport.h"

#include <sonatra/realtime/OpenAIRealtimeTranscriptionMessages.h>
#include <sonatra/realtime/OpenAIRealtimeTranscriptionProvider.h>
#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/transport/TransportError.h>
#include <sonatra/testing/OpenAIRealtimeServiceFake.h>

#include <platform/testing/ManualScheduler.h>

#include <base/JsonCoding.h>

namespace sonatra {
namespace {

using platform::testing::run;
using testing::OpenAIRealtimeServiceFake;

// Converts frame by frame and joins the results, as the session sends each frame separately; the
// sizes also tell the tests how many bytes to wait for.
base::Bytes resampledTo24k(const std::vector<PCMFrame>& frames) {
    base::Bytes all;
    for (const auto& frame : frames) {
        const auto out = PCM16Resampler::resample(frame, 24000).pcm16LittleEndian;
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

TEST(OpenAIRealtimeTranscriptionTest, BuildsTheRealtimeURL) {
    // Any query on the base is replaced by the intent, empty path segments are removed and the
    // port is kept: //a/b// on 8443 becomes /a/b/realtime on the same port.
    const std::pair<const char*, const char*> cases[] = {
        {"https://api.example.com/v1?old=1", "wss://api.example.com/v1/realtime?intent=transcription"},
        {"https://api.example.com/v1/", "wss://api.example.com/v1/realtime?intent=transcription"},
        {"http://api.example.com", "wss://api.example.com/realtime?intent=transcription"},
        {"wss://api.example.com:8443//a/b//", "wss://api.example.com:8443/a/b/realtime?intent=transcription"},
    };
    for (const auto& [base, expected] : cases) {
        SCOPED_TRACE(base);
        OpenAIRealtimeTranscriptionProvider provider(testing::testEndpoint(*base::URL::parse(base), "m"));
        const auto request = provider.websocketRequest();
        EXPECT_EQ(request.url.absoluteString(), expected);
        EXPECT_EQ(request.value("Authorization"), "Bearer sk-live-123");
        // The header must be absent altogether, not merely empty.
        EXPECT_EQ(request.value("OpenAI-Beta"), std::nullopt);
        EXPECT_EQ(request.timeoutInterval, platform::Duration(60));
    }
    // Constructing a provider with an empty key is allowed; the error comes when the request is
    // built.
    OpenAIRealtimeTranscriptionProvider keyless(testing::testEndpoint(*base::URL::parse("https://x"), "m", ""));
    EXPECT_THROW(keyless.websocketRequest(), SonatraProviderError);
}

TEST(OpenAIRealtimeTranscriptionTest, WritesTheSessionUpdate) {
    struct Case {
        std::optional<std::string> language, prompt;
        const char* expected;
    };
    // Compared as text rather than parsed JSON, so the sorted keys and the lack of spaces matter
    // too. An empty prompt and an empty or "auto" language leave their keys out.
    const Case cases[] = {
        {"en", "names", R"({"session":{"audio":{"input":{"format":{"rate":24000,"type":"audio/pcm"},"transcription":{"language":"en","model":"m","prompt":"names"},"turn_detection":{"type":"server_vad"}}},"type":"transcription"},"type":"session.update"})"},
        {"auto", "", R"({"session":{"audio":{"input":{"format":{"rate":24000,"type":"audio/pcm"},"transcription":{"model":"m"},"turn_detection":{"type":"server_vad"}}},"type":"transcription"},"type":"session.update"})"},
        {"", std::nullopt, R"({"session":{"audio":{"input":{"format":{"rate":24000,"type":"audio/pcm"},"transcription":{"model":"m"},"turn_detection":{"type":"server_vad"}}},"type":"transcription"},"type":"session.update"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenAIRealtimeTranscriptionMessageBuilder::sessionUpdate("m", c.language, c.prompt), c.expected);
}

TEST(OpenAIRealtimeTranscriptionTest, ParsesServerEvents) {
    using P = std::optional<TranscriptionPartialResult>;
    // Text is taken from the first field present, so an empty delta yields nothing even with a
    // transcript beside it, and a nested object is searched for its own text. A string flag
    // ignores case but is not trimmed: "YES" is final, " YES" is not. The number 2 is not final
    // either. A type ending in FINAL marks the text final without a flag, and input that is not a
    // JSON object gives no result.
    const std::pair<const char*, P> cases[] = {
        {R"({"type":"conversation.item.input_audio_transcription.delta","delta":"hel"})", TranscriptionPartialResult{"hel", false}},
        {R"({"type":"conversation.item.input_audio_transcription.completed","transcript":"hello"})", TranscriptionPartialResult{"hello", true}},
        {R"({"type":"other","text":"x","is_final":true})", TranscriptionPartialResult{"x", true}},
        {R"({"type":"other","text":"x","is_final":" YES"})", TranscriptionPartialResult{"x", false}},
        {R"({"type":"other","text":"x","is_final":"YES"})", TranscriptionPartialResult{"x", true}},
        {R"({"type":"other","text":"x","is_final":2})", TranscriptionPartialResult{"x", false}},
        {R"({"type":"Response.FINAL","text":{"transcript":"t"}})", TranscriptionPartialResult{"t", true}},
        {R"({"delta":"","transcript":"ignored"})", std::nullopt},
        {R"({"type":"session.updated"})", std::nullopt},
        {R"(["delta"])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& [event, expected] : cases) {
        SCOPED_TRACE(event);
        EXPECT_EQ(OpenAIRealtimeTranscriptionEventParser::parse(event), expected);
    }
}

class OpenAIRealtimeTranscriptionIntegrationTest : public ::testing::Test {
protected:
    // The prompt is an unusual word, so that it can be recognized in the session update the fake
    // records.
    std::shared_ptr<RealtimeTranscriptionSession> start(std::optional<std::string> language = "en") {
        ResolvedASRLanguageRoute route;
        route.providerLanguage = std::move(language);
        return run(provider.startSession({route, "Mirelune"}));
    }
    void append(RealtimeTranscriptionSession& session, const std::vector<PCMFrame>& frames) {
        for (const auto& frame : frames) run(session.appendPCM16(frame));
    }
    // Lets the fake hear every sample sent so far.
    void heard(std::size_t bytes) {
        // The size must match exactly, so a surplus byte keeps the wait from succeeding just as a
        // missing one does.
        testing::settle([&] { return fake.audio().size() == bytes; });
    }

    // The fake and the provider are both built from this server, so it has to come first.
    testing::FakeWebSocketServer server;
    // Utterances are answered from this list in order, one for each committed stretch of audio.
    OpenAIRealtimeServiceFake fake{server, testing::realtimeKey, {"Hello there.", "How are you?"}};
    OpenAIRealtimeTranscriptionProvider provider{testing::testEndpoint(server.url("/v1"), "gpt-4o-transcribe")};
};

TEST_F(OpenAIRealtimeTranscriptionIntegrationTest, EveryPauseAddsAnUtterance) {
    auto session = start();
    const auto first = testing::speech(3), second = testing::speech(2, 5000);
    append(*session, first);
    heard(resampledTo24k(first).size());
    // Ends the first utterance on the service's side. The audio must have been heard in full
    // before this, or its tail would fall into the second utterance.
    fake.pause();
    append(*session, second);
    heard(resampledTo24k(first).size() + resampledTo24k(second).size());
    // Finish commits the second stretch itself, as no pause followed it, and joins both texts with
    // a space.
    EXPECT_EQ(testing::finished(*session), "Hello there. How are you?");

    auto expectedAudio = resampledTo24k(first);
    const auto more = resampledTo24k(second);
    expectedAudio.insert(expectedAudio.end(), more.begin(), more.end());
    EXPECT_EQ(fake.audio(), expectedAudio);
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
    const auto& events = fake.events();
    // One session update, one event for each of the 3 + 2 frames, and one commit; the pause came
    // from the service and adds no client event.
    ASSERT_EQ(events.size(), 1u + 5u + 1u);
    EXPECT_EQ(events.front()["session"]["audio"]["input"]["transcription"],
              base::parseJson(R"({"language":"en","model":"gpt-4o-transcribe","prompt":"Mirelune"})"));
    EXPECT_EQ(events.back()["type"], "input_audio_buffer.commit");

    const auto stream = testing::drained(session->partialResults());
    EXPECT_EQ(stream.error, std::nullopt);
    std::vector<std::pair<std::string, bool>> texts;
    for (const auto& partial : stream.partials) texts.emplace_back(partial.text, partial.isFinal);
    // An utterance first shows up as interim text and then as final, each time behind the
    // utterances already completed.
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, bool>>{{"Hello there.", false},
                                                                {"Hello there.", true},
                                                                {"Hello there. How are you?", false},
                                                                {"Hello there. How are you?", true}}));
}

TEST_F(OpenAIRealtimeTranscriptionIntegrationTest, ACommitOfAnAlreadyCommittedBufferCompletesAtOnce) {
    auto session = start();
    append(*session, testing::speech(2));
    heard(resampledTo24k(testing::speech(2)).size());
    fake.pause();
    // The buffer has to be empty before finish is called, so that its commit finds nothing left to
    // transcribe. Finish must then return the text it has instead of waiting for another
    // utterance.
    testing::settle([&] { return fake.bufferedBytes() == 0; });
    EXPECT_EQ(testing::finished(*session), "Hello there.");
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
}

TEST_F(OpenAIRealtimeTranscriptionIntegrationTest, ASilentLastSegmentCompletesWithNoText) {
    testing::FakeWebSocketServer quiet;
    // With no texts to give, the fake answers the commit with an empty transcript. That counts as
    // completion, so finish returns an empty string rather than an error.
    OpenAIRealtimeServiceFake silent{quiet, testing::realtimeKey, {}};
    OpenAIRealtimeTranscriptionProvider toQuiet{testing::testEndpoint(quiet.url("/v1"), "m")};
    auto session = run(toQuiet.startSession({}));
    append(*session, testing::speech(2));
    EXPECT_EQ(testing::finished(*session), "");
}

TEST_F(OpenAIRealtimeTranscriptionIntegrationTest, FinishGivesUpThirtySecondsAfterTheLatestCall) {
    platform::testing::ManualScheduler scheduler;
    // Must be in place before the session starts, so that its deadline follows the manual clock.
    platform::testing::ScopedSharedScheduler installed(scheduler);
    fake.answersCommits = false;
    auto session = start();
    append(*session, testing::speech(1));
    std::string outcome;
    testing::finishInto(session, outcome);
    // The session update, one audio event and the commit: once all three have arrived, finish is
    // waiting for the answer that never comes.
    testing::settle([&] { return fake.events().size() == 3; });
    // One second short of the limit, finish must still be waiting. Pending work is run first, so
    // an early timeout would show in outcome.
    scheduler.advance(std::chrono::seconds(29));
    platform::testing::processEvents();
    EXPECT_EQ(outcome, "");
    scheduler.advance(std::chrono::seconds(1));
    testing::settle([&] { return !outcome.empty(); });
    EXPECT_EQ(outcome, "error: OpenAI realtime finalization timed out.");
    // Readers of the partial results get the same error, without the prefix the finish helper
    // adds.
    EXPECT_EQ(testing::drained(session->partialResults()).error, "OpenAI realtime finalization timed out.");
    testing::settle([&] { return fake.peer().isClosed(); });
}

TEST_F(OpenAIRealtimeTranscriptionIntegrationTest, OpensOnlyOnASessionAnnouncement) {
    // The second value is the expected error, and an empty one means the session opens. Only the
    // exact name session.created is accepted, so any other first event fails the start.
    const std::pair<const char*, std::string> cases[] = {
        {"session.created", ""},
        {"transcription_session.created", "Invalid provider response."},  // the retired beta form
        {"error", "Invalid provider response."},
    };
    for (const auto& [first, error] : cases) {
        SCOPED_TRACE(first);
        fake.firstEvent = first;
        try {
            // A session's read loop keeps it until the connection ends, so the test ends it.
            run(start()->cancel());
            // Reached only if the start succeeded, so this fails for a case that expected an
            // error.
            EXPECT_EQ(error, "");
        } catch (const SonatraProviderError& thrown) {
            EXPECT_EQ(thrown.message(), error);
            // The connection opened for it is closed.
            testing::settle([&] { return server.peer(server.peerCount() - 1).isClosed(); });
        }
    }
    OpenAIRealtimeTranscriptionProvider wrongKey{testing::testEndpoint(server.url("/v1"), "m", "sk-other")};
    // A refused key fails the handshake itself and so surfaces as a transport error, not as an
    // invalid response. Here it comes from starting the session, without any audio being sent.
    EXPECT_THROW(run(wrongKey.startSession({})), TransportError);
}

TEST_F(OpenAIRealtimeTranscriptionIntegrationTest, CancelClosesWithGoingAway) {
    auto session = start();
    run(session->cancel());
    testing::settle([&] { return fake.peer().isClosed(); });
    // 1001 means going away. A cancel is a normal end, so the result stream closes without an
    // error.
    EXPECT_EQ(fake.peer().closeCodeReceived(), 1001);
    EXPECT_EQ(testing::drained(session->partialResults()).error, std::nullopt);
}

TEST_F(OpenAIRealtimeTranscriptionIntegrationTest, AnEventOverTheMessageLimitEndsTheSessionWithItsError) {
    auto session = start();
    // One byte over the limit is enough. The content is only spaces, so it is the size and not the
    // parsing that ends the session.
    fake.peer().sendText(std::string(URLSessionSonatraWebSocketConnector::maximumMessageSize + 1, ' '));
    const std::string error = "The websocket closed because a message was too big (code 1009).";
    // The message takes a while to arrive under a sanitizer; a finish asked before it has would
    // end on its own wait instead.
    testing::settle([&] { return fake.peer().isClosed(); });
    // 1009 is the websocket code for a message that is too big, and the client is the side that
    // sends it.
    EXPECT_EQ(fake.peer().closeCodeReceived(), 1009);
    // The reason is kept after the close, so a finish called later reports it instead of a timeout
    // or an empty transcript.
    EXPECT_EQ(testing::finished(*session), "error: " + error);
    EXPECT_EQ(testing::drained(session->partialResults()).error, error);
}

}  // namespace
}  // namespace sonatra

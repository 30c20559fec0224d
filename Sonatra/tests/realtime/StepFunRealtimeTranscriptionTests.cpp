/*
 * Exercises the StepFun realtime transcription client at two levels: the functions that parse
 * server messages and build the session update, and whole sessions run against a fake WebSocket
 * server. In the session tests audio goes through appendPCM16 and the socket to the service fake,
 * which records events, audio and commits; its replies come back as partial results and as the
 * text or error of finishing. The work is asynchronous, so tests settle on a condition, often one
 * seen at the fake, before the next step. Tests that need other replies build their own server and
 * fake beside the fixture's pair.
 */
#include "RealtimeTestSupport.h"

#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/realtime/StepFunRealtimeSupport.h>
#include <sonatra/realtime/StepFunRealtimeTranscriptionProvider.h>
#include <sonatra/testing/StepFunRealtimeServiceFake.h>

#include <platform/testing/ManualScheduler.h>

#include <base/JsonCoding.h>

namespace sonatra {
namespace {

using platform::testing::run;
using testing::joined;
using testing::StepFunRealtimeServiceFake;

TEST(StepFunRealtimeTranscriptionTest, ServerEventsAreReadByTypeWithTheirText) {
    using Kind = StepFunRealtimeSupport::ServerEvent::Kind;
    // Delta rows take the trimmed text and fall back to delta when text is blank: "  " with delta
    // "x" reads as "x". Completed rows prefer transcript to text, and an empty transcript alone
    // gives no text rather than an empty one. An unlisted type, a numeric type, a top-level array
    // and malformed JSON all read as ignored, so such input must not throw.
    const std::pair<std::string, StepFunRealtimeSupport::ServerEvent> cases[] = {
        {R"({"type":"session.updated","session":{}})", {Kind::sessionUpdated, std::nullopt}},
        {R"({"type":" session.updated "})", {Kind::sessionUpdated, std::nullopt}},
        {R"({"type":"conversation.item.input_audio_transcription.delta","text":" 你好 ","delta":"x"})", {Kind::delta, "你好"}},
        {R"({"type":"conversation.item.input_audio_transcription.delta","text":"  ","delta":"x"})", {Kind::delta, "x"}},
        {R"({"type":"conversation.item.input_audio_transcription.delta"})", {Kind::delta, std::nullopt}},
        {R"({"type":"conversation.item.input_audio_transcription.completed","transcript":"好的","text":"x"})", {Kind::completed, "好的"}},
        {R"({"type":"conversation.item.input_audio_transcription.completed","text":"t"})", {Kind::completed, "t"}},
        {R"({"type":"conversation.item.input_audio_transcription.completed","transcript":""})", {Kind::completed, std::nullopt}},
        {R"({"type":"error","message":"bad audio"})", {Kind::error, "bad audio"}},
        {R"({"type":"error"})", {Kind::error, std::nullopt}},
        {R"({"type":"input_audio_buffer.committed"})", {Kind::ignored, std::nullopt}},
        {R"({"type":7,"text":"x"})", {Kind::ignored, std::nullopt}},
        {R"(["session.updated"])", {Kind::ignored, std::nullopt}},
        {"not json", {Kind::ignored, std::nullopt}},
    };
    for (const auto& [message, expected] : cases) EXPECT_EQ(StepFunRealtimeSupport::parseServerEvent(message), expected) << message;
}

TEST(StepFunRealtimeTranscriptionTest, WritesTheSessionUpdate) {
    struct Case {
        std::optional<std::string> language, prompt;
        std::string expectedLanguage;
        std::optional<std::string> expectedPrompt;
    };
    // A missing language and "auto" both go out as zh, zh-Hant loses its script part, and the
    // blanks around en are trimmed. The prompt follows other rules: an empty one is left out,
    // while " terms " keeps its blanks.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "zh", std::nullopt}, {"auto", "", "zh", std::nullopt}, {"zh-Hant", " terms ", "zh", " terms "},
        {" en ", "p", "en", "p"},
    };
    for (const auto& c : cases) {
        const base::Json update = base::parseJson(StepFunRealtimeSupport::sessionUpdate("step-asr", c.language, c.prompt));
        base::Json expected = base::parseJson(R"({"type":"session.update","session":{"audio":{"input":{
            "format":{"type":"pcm","codec":"pcm_s16le","rate":16000,"bits":16,"channel":1},
            "transcription":{"model":"step-asr","enable_itn":true,"full_rerun_on_commit":true},
            "turn_detection":{"type":"server_vad","silence_duration_ms":800,"threshold":0.5}}}}})");
        expected["session"]["audio"]["input"]["transcription"]["language"] = c.expectedLanguage;
        // The key is added only when a prompt is expected, so an update that carried an empty or
        // null prompt would fail the comparison.
        if (c.expectedPrompt) expected["session"]["audio"]["input"]["transcription"]["prompt"] = *c.expectedPrompt;
        // The id is copied from the update itself, so the comparison covers the other fields and
        // says nothing about the id's value.
        expected["event_id"] = update["event_id"];
        // Sorting the keys on both sides keeps the order in which members are written out of the
        // comparison.
        EXPECT_EQ(platform::testing::withSortedKeys(update), platform::testing::withSortedKeys(expected));
    }
}

class StepFunRealtimeTranscriptionIntegrationTest : public ::testing::Test {
protected:
    std::shared_ptr<RealtimeTranscriptionSession> start() { return start(server, fake); }
    // Returns once the fake has logged a new event, so the caller gets a session whose first
    // message has arrived. The provider is a local, so the session has to go on working after the
    // provider is gone.
    std::shared_ptr<RealtimeTranscriptionSession> start(testing::FakeWebSocketServer& on, StepFunRealtimeServiceFake& answering) {
        StepFunRealtimeTranscriptionProvider provider{testing::testEndpoint(on.url("/v1/realtime/transcriptions?model=step-asr"), "step-asr")};
        // Counted before the session starts, because a fake used for several sessions already
        // holds events and a wait for a non-empty list would end at once.
        const auto before = answering.events().size();
        auto session = run(provider.startSession({{}, std::nullopt}));
        testing::settle([&] { return answering.events().size() > before; });
        return session;
    }
    void append(RealtimeTranscriptionSession& session, const std::vector<PCMFrame>& frames) {
        for (const auto& frame : frames) run(session.appendPCM16(frame));
    }

    // Declared before the fake that is built on it, and therefore destroyed after it.
    testing::FakeWebSocketServer server;
    // One text per segment, used in order: the pause test gets the first text for its pause and
    // the second for its finish.
    StepFunRealtimeServiceFake fake{server, testing::realtimeKey, {"First part.", "Second part."}};
};

TEST_F(StepFunRealtimeTranscriptionIntegrationTest, HoldsAudioUntilTheSessionIsConfirmed) {
    struct Case {
        const char* name;
        bool finishBeforeConfirmation;
    };
    for (const auto& c : {Case{"finish after", false}, Case{"finish before", true}}) {
        SCOPED_TRACE(c.name);
        // A new pair for each case, hiding the fixture's, keeps the audio and commit count of one
        // case out of the other.
        testing::FakeWebSocketServer server;
        StepFunRealtimeServiceFake fake{server, testing::realtimeKey, {"All of it."}};
        // Set before the session starts, so that its update stays unanswered until confirm() is
        // called.
        fake.confirmsAtOnce = false;
        StepFunRealtimeTranscriptionProvider provider{testing::testEndpoint(server.url("/ws"), "step-asr")};
        auto session = run(provider.startSession({}));
        const auto frames = testing::speech(4);
        append(*session, {frames[0], frames[1]});
        // Starting the session accounts for the one event expected before confirmation, although
        // two frames have already been appended.
        testing::settle([&] { return fake.events().size() == 1; });
        std::string outcome;
        if (c.finishBeforeConfirmation) testing::finishInto(session, outcome);
        fake.confirm();
        append(*session, {frames[2], frames[3]});
        if (!c.finishBeforeConfirmation) testing::finishInto(session, outcome);
        testing::settle([&] { return !outcome.empty(); });
        EXPECT_EQ(outcome, "All of it.");
        // All four frames arrive in order in both cases: two appended before the confirmation and
        // two after it. When finish comes first, the last two are appended after finish was
        // requested and still count, with a single commit.
        EXPECT_EQ(fake.audio(), joined(frames));
        EXPECT_EQ(fake.commitCount(), 1);
        EXPECT_EQ(server.upgrades().front().header("Authorization"), "Bearer sk-live-123");
        EXPECT_EQ(fake.problems(), std::vector<std::string>{});
    }
}

TEST_F(StepFunRealtimeTranscriptionIntegrationTest, EveryPauseAddsAnUtterance) {
    auto session = start();
    append(*session, testing::speech(2));
    // Both frames, 640 each, must be at the fake before the pause, or the first segment could be
    // cut short.
    testing::settle([&] { return fake.audio().size() == 2 * 640; });
    fake.pause();
    // The pause's transcription is in before the user stops.
    EXPECT_EQ(run(session->partialResults().next()), (TranscriptionPartialResult{"First part.", false}));
    // The segment's text comes twice, with the flag false from the delta and then true once the
    // segment is complete.
    EXPECT_EQ(run(session->partialResults().next()), (TranscriptionPartialResult{"First part.", true}));
    append(*session, testing::speech(2, 900));
    EXPECT_EQ(testing::finished(*session), "First part. Second part.");
    EXPECT_EQ(server.upgrades().front().path, "/v1/realtime/transcriptions");
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});
    // The two results read above are already gone from the stream, so only those of the second
    // segment remain. Its delta carries that segment alone, while the completed result carries the
    // whole text so far.
    const auto stream = testing::drained(session->partialResults());
    EXPECT_EQ(stream.partials, (std::vector<TranscriptionPartialResult>{{"Second part.", false},  // deltas are not joined
                                                                        {"First part. Second part.", true}}));
}

TEST_F(StepFunRealtimeTranscriptionIntegrationTest, ASilentLastSegmentCompletes) {
    testing::FakeWebSocketServer quiet;
    // With no texts to give, the fake has no words for the segment; finishing must then return an
    // empty text and not an error.
    StepFunRealtimeServiceFake silent{quiet, testing::realtimeKey, {}};
    auto session = start(quiet, silent);
    append(*session, testing::speech(1));
    EXPECT_EQ(testing::finished(*session), "");
}

TEST_F(StepFunRealtimeTranscriptionIntegrationTest, AnErrorEventFailsTheSessionWithItsRedactedText) {
    // The token after Bearer is replaced while the rest of the message is kept, and an error event
    // without a message gets a fixed text.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"Invalid key Authorization: Bearer sk-live-123", "Invalid key Authorization: Bearer [REDACTED]"},
        {std::nullopt, "StepFun realtime stream error."},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(expected);
        auto session = start();
        fake.sendError(message);
        const auto stream = testing::drained(session->partialResults());
        EXPECT_EQ(stream.error, expected);
        // The stream has already ended with the error, and a finish called afterwards must still
        // report it, here with the helper's "error: " prefix.
        EXPECT_EQ(testing::finished(*session), "error: " + expected);
        // Each pass adds a peer to the fixture's server, so the newest one has the last index.
        server.peer(server.peerCount() - 1).close();
    }
}

TEST_F(StepFunRealtimeTranscriptionIntegrationTest, FinishGivesUpThirtySecondsAfterTheLatestCall) {
    platform::testing::ManualScheduler scheduler;
    // Installed before the session starts, so that the timeout moves only with advance().
    platform::testing::ScopedSharedScheduler installed(scheduler);
    fake.answersCommits = false;
    auto session = start();
    std::string outcome;
    testing::finishInto(session, outcome);
    // Seeing the commit proves that finishing is under way before the clock is moved.
    testing::settle([&] { return fake.commitCount() == 1; });
    scheduler.advance(std::chrono::seconds(20));
    testing::finishInto(session, outcome);  // a second finish starts the 30 s again
    scheduler.advance(std::chrono::seconds(20));
    // The clock is now 40 s past the first finish but 20 s past the second. Pending events are run
    // so that a timeout fired too early would show in outcome before the check.
    platform::testing::processEvents();
    EXPECT_EQ(outcome, "");
    // This brings the second finish to exactly 30 s, which must be enough for the timeout.
    scheduler.advance(std::chrono::seconds(10));
    testing::settle([&] { return !outcome.empty(); });
    EXPECT_EQ(outcome, "error: StepFun realtime finalization timed out.");
    // The second finish restarts the wait but must not send another commit.
    EXPECT_EQ(fake.commitCount(), 1);
}

}  // namespace
}  // namespace sonatra

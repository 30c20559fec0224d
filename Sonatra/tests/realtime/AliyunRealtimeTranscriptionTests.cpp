/*
 * Checks live transcription through Aliyun's two websocket protocols, the task-based one for fun
 * and paraformer models and the session-based one for qwen models. Plain tests cover the pure
 * functions that choose the endpoint, write commands and read event names. Fixture tests then open
 * a session against an in-process fake, wait for its start command, stream PCM frames, and compare
 * the audio, end command and transcript seen on both sides. Most steps are asynchronous, so a test
 * waits for the fake to reach a state before it acts on it.
 */
#include "RealtimeTestSupport.h"

#include <sonatra/realtime/AliyunBailianRealtimeTranscriptionProvider.h>
#include <sonatra/realtime/AliyunRealtimeSupport.h>
#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/testing/AliyunRealtimeServiceFake.h>

#include <platform/testing/ManualScheduler.h>

#include <base/JsonCoding.h>

namespace sonatra {
namespace {

using platform::testing::run;
using testing::AliyunRealtimeServiceFake;
using Protocol = AliyunRealtimeSupport::Kind::Protocol;

// Builds the bytes the fake should have received. Each frame is converted by itself and the
// outputs are joined, because resampling one long joined buffer could give other samples at the
// frame edges.
base::Bytes resampled(const std::vector<PCMFrame>& frames, double rate) {
    base::Bytes all;
    for (const auto& frame : frames) {
        const auto out = PCM16Resampler::resample(frame, rate).pcm16LittleEndian;
        all.insert(all.end(), out.begin(), out.end());
    }
    return all;
}

// The model name alone picks the protocol, after trimming and ignoring case, and the protocol then
// decides the path. The scheme becomes wss whatever the base URL used.
TEST(AliyunRealtimeTranscriptionTest, PicksTheProtocolAndEndpointByModel) {
    struct Case {
        const char* model;
        const char* base;
        Protocol protocol;
        const char* endpoint;
    };
    // For fun models a path that is not already the inference one is replaced and its query
    // dropped, so model=x vanishes, while region=1 on a fitting path stays. For qwen models the
    // query survives even when the path is replaced: /v1?a=b turns into the realtime path with a=b
    // followed by the trimmed model. A model already in the query wins, so model=pinned is not
    // overwritten.
    const Case cases[] = {
        {"fun-asr-realtime", "https://dashscope.aliyuncs.com/api-ws/v1/realtime?model=x", Protocol::fun,
         "wss://dashscope.aliyuncs.com/api-ws/v1/inference"},
        {" PARAFORMER-REALTIME-V2 ", "wss://example.com:9000/api-ws/v1/inference?region=1", Protocol::fun,
         "wss://example.com:9000/api-ws/v1/inference?region=1"},
        {"fun-asr-realtime", "http://example.com/other", Protocol::fun, "wss://example.com/api-ws/v1/inference"},
        {"qwen3-asr-flash-realtime", "https://example.com/api-ws/v1/realtime?model=pinned", Protocol::qwen,
         "wss://example.com/api-ws/v1/realtime?model=pinned"},
        {" qwen3-asr-flash-realtime ", "https://example.com/v1?a=b", Protocol::qwen,
         "wss://example.com/api-ws/v1/realtime?a=b&model=qwen3-asr-flash-realtime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + std::string(" ") + c.base);
        const auto [request, kind] = AliyunRealtimeSupport::websocketRequest(*base::URL::parse(c.base), "conf", c.model, *testing::realtimeKeyStore());
        EXPECT_EQ(kind.protocol, c.protocol);
        EXPECT_EQ(request.url.absoluteString(), c.endpoint);
        EXPECT_EQ(request.value("Authorization"), "Bearer sk-live-123");
        // Commands of the task protocol carry a task ID, so it gets 32 characters; the session
        // protocol has no such field and leaves it empty.
        EXPECT_EQ(kind.taskID.size(), c.protocol == Protocol::fun ? 32u : 0u);
    }
}

TEST(AliyunRealtimeTranscriptionTest, WritesTheStartCommands) {
    // Hints are reduced to their base language, and blank or "auto" entries are dropped: zh-Hans,
    // a space, auto and en become zh and en. Both sides are parsed before comparing, so key order
    // does not matter.
    const auto run = base::parseJson(AliyunRealtimeSupport::runTask("t1", "fun-asr-realtime", {"zh-Hans", " ", "auto", "en"}));
    EXPECT_EQ(run, base::parseJson(R"({"header":{"action":"run-task","streaming":"duplex","task_id":"t1"},
        "payload":{"function":"recognition","input":{},"model":"fun-asr-realtime",
        "parameters":{"format":"pcm","language_hints":["zh","en"],"sample_rate":16000},"task":"asr","task_group":"audio"}})"));
    // When no usable hint remains, the language_hints key is left out rather than sent as an empty
    // list. The 8k model also lowers the declared rate to 8000.
    const auto narrow = base::parseJson(AliyunRealtimeSupport::runTask("t1", "fun-asr-flash-8k-realtime", {"auto"}));
    EXPECT_EQ(narrow["payload"]["parameters"], base::parseJson(R"({"format":"pcm","sample_rate":8000})"));
    EXPECT_EQ(base::parseJson(AliyunRealtimeSupport::finishTask("t1")),
              base::parseJson(R"({"header":{"action":"finish-task","streaming":"duplex","task_id":"t1"},"payload":{"input":{}}})"));

    struct Case {
        const char* model;
        std::optional<std::string> language;
        const char* transcription;
        int rate;
    };
    // The transcription object holds only what must be said. The omni model needs a separate
    // transcription model named in it, while the asr models do not repeat theirs. The language is
    // trimmed and shortened, zh-Hant to zh, and "auto" leaves it out, which can make the object
    // empty.
    const Case cases[] = {
        {"qwen-omni-turbo-realtime", "zh-Hant", R"({"language":"zh","model":"qwen3-asr-flash-realtime"})", 16000},
        {"qwen3-asr-flash-realtime", "auto", "{}", 16000},
        {"qwen3-asr-8k-realtime", " en ", R"({"language":"en"})", 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        auto update = base::parseJson(AliyunRealtimeSupport::sessionUpdate(c.model, c.language));
        EXPECT_EQ(update["type"], "session.update");
        // The expected session is assembled around the two parts that vary, the transcription
        // object and the rate; voice detection settings are the same for each model.
        EXPECT_EQ(update["session"], base::parseJson(R"({"input_audio_format":"pcm","input_audio_transcription":)" + std::string(c.transcription) +
                                                     R"(,"modalities":["text"],"sample_rate":)" + std::to_string(c.rate) +
                                                     R"(,"turn_detection":{"silence_duration_ms":400,"threshold":0.0,"type":"server_vad"}})"));
    }
}

TEST(AliyunRealtimeTranscriptionTest, ReadsTheTaskEventName) {
    // The name is looked up in header.event, then event, then type, and is trimmed and
    // lower-cased. A value that is not a string is passed over, so the number 3 in the header
    // gives way to the outer event. Without a usable name, or when the message is not an object,
    // the result is an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"header":{"event":" Task-Finished "},"event":"x"})", "task-finished"},
        {R"({"header":{"event":3},"event":"Result-Generated"})", "result-generated"},
        {R"({"type":"error"})", "error"},
        {R"({"header":"task-started"})", ""},
        {"[]", ""},
    };
    for (const auto& [object, expected] : cases) EXPECT_EQ(AliyunRealtimeSupport::event(base::parseJson(object)), expected) << object;
}

class AliyunRealtimeTranscriptionIntegrationTest : public ::testing::Test {
protected:
    // Returns only after the fake has the start command, so callers can inspect it or send
    // sentences right away. The provider is a local that is destroyed on return, so the session
    // has to work without it.
    std::shared_ptr<RealtimeTranscriptionSession> start(const std::string& model) {
        ResolvedASRLanguageRoute route;
        route.providerLanguage = "zh-Hans";
        route.providerLanguageHints = {"zh-Hans", "en"};
        // The base URL names the realtime path for every model; a fun model relies on the provider
        // to switch it to the inference path.
        AliyunBailianRealtimeTranscriptionProvider provider{testing::testEndpoint(server.url("/api-ws/v1/realtime"), model)};
        auto session = run(provider.startSession({route, std::nullopt}));
        testing::settle([&] { return !fake.startCommand().is_null(); });
        return session;
    }
    void append(RealtimeTranscriptionSession& session, const std::vector<PCMFrame>& frames) {
        for (const auto& frame : frames) run(session.appendPCM16(frame));
    }

    // The fake holds on to this server, so the server must be declared first: members are built in
    // this order and destroyed in reverse.
    testing::FakeWebSocketServer server;
    // The listed text is what the fake recognizes when the end command arrives, which is why it
    // closes the transcripts below.
    AliyunRealtimeServiceFake fake{server, testing::realtimeKey, {"Last one."}};
};

// Audio may be appended, and finish even called, before the service has announced its start.
// Neither may lose frames or let the end command overtake them.
TEST_F(AliyunRealtimeTranscriptionIntegrationTest, EachProtocolDeliversAllAudioBeforeItsEndCommand) {
    struct Case {
        const char* model;
        bool finishBeforeStart;
        double rate;
        const char* path;
    };
    const Case cases[] = {
        {"fun-asr-realtime", true, 16000, "/api-ws/v1/inference"},
        {"fun-asr-realtime", false, 16000, "/api-ws/v1/inference"},
        {"fun-asr-flash-8k-realtime", false, 8000, "/api-ws/v1/inference"},
        {"qwen3-asr-flash-realtime", true, 16000, "/api-ws/v1/realtime"},
        {"qwen3-asr-flash-realtime", false, 16000, "/api-ws/v1/realtime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + std::string(c.finishBeforeStart ? " finishing before the start" : ""));
        // These shadow the fixture's pair, so each case begins with no recorded audio, end
        // commands or upgrades.
        testing::FakeWebSocketServer server;
        AliyunRealtimeServiceFake fake{server, testing::realtimeKey, {"Last one."}};
        // Holds back the start announcement. It must be set before the session opens, or the fake
        // could announce the start at once.
        fake.startsAtOnce = false;
        AliyunBailianRealtimeTranscriptionProvider provider{testing::testEndpoint(server.url("/api-ws/v1/realtime"), c.model)};
        auto session = run(provider.startSession({}));
        testing::settle([&] { return !fake.startCommand().is_null(); });
        const auto frames = testing::speech(3);
        // The service has not started yet, so these two frames have to be kept and delivered
        // later.
        append(*session, {frames[0], frames[1]});
        std::string outcome;
        if (c.finishBeforeStart) {
            // Finish cannot complete before the start, so it is begun without waiting and its
            // result lands in outcome; waiting for it here would block the test.
            testing::finishInto(session, outcome);
            fake.start();
        } else {
            fake.start();
            // The held frames must have arrived before the sentence is sent and the third frame
            // follows, so that this case also covers audio sent after the start.
            testing::settle([&] { return fake.audio().size() == resampled({frames[0], frames[1]}, c.rate).size(); });
            fake.sentence("First one.", true);
            append(*session, {frames[2]});
            testing::finishInto(session, outcome);
        }
        testing::settle([&] { return !outcome.empty(); });
        EXPECT_EQ(outcome, c.finishBeforeStart ? "Last one." : "First one. Last one.");
        const auto sent = c.finishBeforeStart ? std::vector<PCMFrame>{frames[0], frames[1]} : frames;
        EXPECT_EQ(fake.audio(), resampled(sent, c.rate));
        EXPECT_EQ(fake.endCount(), 1);
        EXPECT_EQ(server.upgrades().front().path, c.path);
        // The two protocols declare the rate in different places; it has to match the rate the
        // audio was really resampled to.
        const auto& declared = fake.isTaskProtocol() ? fake.startCommand()["payload"]["parameters"]["sample_rate"]
                                                     : fake.startCommand()["session"]["sample_rate"];
        EXPECT_EQ(declared, static_cast<int>(c.rate));
        EXPECT_EQ(fake.problems(), std::vector<std::string>{});

        // After the end event, finish answers at once and sends nothing.
        EXPECT_EQ(testing::finished(*session), outcome);
        // Lets pending work run, so that a second end command, if one were sent, would be counted
        // below.
        platform::testing::processEvents();
        EXPECT_EQ(fake.endCount(), 1);
    }
}

// Interim text is shown after the finished sentences but never kept. "and" appears once behind
// "Hello world." and is then replaced by "Last one.", so it is absent from the final transcript.
TEST_F(AliyunRealtimeTranscriptionIntegrationTest, ResultsGrowTheTranscriptOnlyAtSentenceEnds) {
    auto session = start("fun-asr-realtime");
    EXPECT_EQ(fake.startCommand()["payload"]["parameters"]["language_hints"], base::parseJson(R"(["zh","en"])"));
    fake.sentence("Hello", false);
    fake.sentence("Hello world.", true);
    fake.sentence("and", false);
    EXPECT_EQ(testing::finished(*session), "Hello world. Last one.");
    std::vector<std::pair<std::string, bool>> texts;
    for (const auto& partial : testing::drained(session->partialResults()).partials) texts.emplace_back(partial.text, partial.isFinal);
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, bool>>{
                         {"Hello", false}, {"Hello world.", true}, {"Hello world. and", false}, {"Hello world. Last one.", true}}));
}

TEST_F(AliyunRealtimeTranscriptionIntegrationTest, ErrorEventsFailTheSessionWithTheirRedactedText) {
    struct Case {
        const char* model;
        std::optional<std::string> message;
        std::string expected;
    };
    // With a message, the error keeps its wording and only the key is masked. Without one, a
    // default text naming the protocol is used.
    const Case cases[] = {
        {"fun-asr-realtime", "bad api_key: \"sk-live-123\"", "bad api_key: \"[REDACTED]\""},
        {"fun-asr-realtime", std::nullopt, "Aliyun fun ASR task failed."},
        {"qwen3-asr-flash-realtime", "quota for Bearer sk-live-123", "quota for Bearer [REDACTED]"},
        {"qwen3-asr-flash-realtime", std::nullopt, "Aliyun qwen realtime ASR task failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        testing::FakeWebSocketServer server;
        AliyunRealtimeServiceFake fake{server, testing::realtimeKey, {}};
        AliyunBailianRealtimeTranscriptionProvider provider{testing::testEndpoint(server.url("/"), c.model)};
        auto session = run(provider.startSession({}));
        testing::settle([&] { return !fake.startCommand().is_null(); });
        fake.sendError(c.message);
        // The same text must reach both a reader of the partial results and a caller of finish,
        // where the helper adds the "error: " prefix.
        EXPECT_EQ(testing::drained(session->partialResults()).error, c.expected);
        EXPECT_EQ(testing::finished(*session), "error: " + c.expected);
    }
}

TEST_F(AliyunRealtimeTranscriptionIntegrationTest, FinishGivesUpThirtySecondsAfterTheLatestCall) {
    platform::testing::ManualScheduler scheduler;
    // Installed before the session starts, so the session's timers run on manual time and no real
    // thirty seconds pass.
    platform::testing::ScopedSharedScheduler installed(scheduler);
    // The fake receives the end command but stays silent, which leaves the timeout as the way out
    // of finish.
    fake.answersEnd = false;
    auto session = start("qwen3-asr-flash-realtime");
    std::string outcome;
    testing::finishInto(session, outcome);
    // Time moves only once the end command has arrived, so finish is already under way when the
    // thirty seconds pass.
    testing::settle([&] { return fake.endCount() == 1; });
    scheduler.advance(std::chrono::seconds(30));
    testing::settle([&] { return !outcome.empty(); });
    EXPECT_EQ(outcome, "error: Aliyun Bailian realtime finalization timed out.");
    // Giving up must also close the connection, not just report the error.
    testing::settle([&] { return fake.peer().isClosed(); });
}

}  // namespace
}  // namespace sonatra

/*
 * Checks live transcription through Deepgram's listen websocket, from the URL and message parsing
 * up to whole sessions against an in-process fake. Settings travel in the query of the upgrade
 * request, and audio follows as resampled 16 kHz PCM. Finishing asks the service to close its
 * stream, and the text merged up to the close is the result. A connection is awaited before the
 * fake sends anything, since a session can be returned before its handshake has succeeded.
 */
#include "RealtimeTestSupport.h"

#include <sonatra/realtime/DeepgramRealtimeSupport.h>
#include <sonatra/realtime/DeepgramRealtimeTranscriptionProvider.h>
#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/transport/TransportError.h>
#include <sonatra/testing/DeepgramRealtimeServiceFake.h>

#include <platform/testing/ManualScheduler.h>

#include <base/JsonCoding.h>

namespace sonatra {
namespace {

using keelbase::TranscriptionProviderOptionValue;
using platform::testing::run;
using testing::DeepgramRealtimeServiceFake;

TEST(DeepgramRealtimeTranscriptionTest, BuildsTheListenURL) {
    struct Case {
        const char* base;
        std::optional<std::string> language;
        TranscriptionProviderOptions options;
        const char* expected;
    };
    // These items lead each query in this order; language and options come after them.
    const std::string fixed = "model=nova-3&encoding=linear16&sample_rate=16000&channels=1&interim_results=true";
    // The base query is dropped, empty path segments are removed, and listen is appended unless
    // the last segment already is that word in any case, so /v1/LISTEN stays as written. An
    // absent, empty or "auto" language adds nothing.
    const Case cases[] = {
        {"https://api.deepgram.com/v1?x=1", std::nullopt, {}, "wss://api.deepgram.com/v1/listen?"},
        {"https://api.deepgram.com/v1/LISTEN", "auto", {}, "wss://api.deepgram.com/v1/LISTEN?"},
        {"https://api.deepgram.com", "", {}, "wss://api.deepgram.com/listen?"},
        {"https://api.deepgram.com//v1//", "zh-Hans",
         {{"smart_format", TranscriptionProviderOptionValue::boolean(true)},
          {"diarize", TranscriptionProviderOptionValue::boolean(false)},
          {"punctuate", TranscriptionProviderOptionValue::string("true")}},
         "wss://api.deepgram.com/v1/listen?"},
    };
    // Matched to the cases by index. In the last one zh-Hans shortens to zh and both boolean
    // options are sent, even the false one, while punctuate is left out because its value is a
    // string.
    const std::string suffixes[] = {"", "", "", "&language=zh&smart_format=true&diarize=false"};
    auto store = testing::realtimeKeyStore();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.base);
        const auto request = DeepgramRealtimeSupport::websocketRequest(*base::URL::parse(c.base), "conf", "nova-3", c.language, c.options, *store);
        EXPECT_EQ(request.url.absoluteString(), c.expected + fixed + suffixes[i]);
        EXPECT_EQ(request.value("Authorization"), "Token sk-live-123");
    }
    // A store without a key makes the request fail while it is being built, before any connection
    // is tried.
    EXPECT_THROW(DeepgramRealtimeSupport::websocketRequest(*base::URL::parse("https://x"), "conf", "m", std::nullopt, {},
                                                           *testing::realtimeKeyStore(std::nullopt)),
                 SonatraProviderError);
}

TEST(DeepgramRealtimeTranscriptionTest, ReadsResultsMessages) {
    using P = std::optional<TranscriptionPartialResult>;
    // Finality may come as true, "true" or 1, and counts as false when absent. Text is trimmed,
    // and blank text yields no result even if final. A single alternative that is not an object,
    // such as the 3 after a valid one, discards the message, and the type must match in exact
    // case.
    const std::pair<const char*, P> cases[] = {
        {R"({"type":"Results","channel":{"alternatives":[{"transcript":" hi "}]},"is_final":true})", TranscriptionPartialResult{"hi", true}},
        {R"({"type":"Results","channel":{"alternatives":[{"transcript":"hi"}]},"is_final":"true"})", TranscriptionPartialResult{"hi", true}},
        {R"({"type":"Results","channel":{"alternatives":[{"transcript":"hi"}]},"is_final":1})", TranscriptionPartialResult{"hi", true}},
        {R"({"type":"Results","channel":{"alternatives":[{"transcript":"hi"}]}})", TranscriptionPartialResult{"hi", false}},
        {R"({"type":"Results","channel":{"alternatives":[{"transcript":"  "}]},"is_final":true})", std::nullopt},
        {R"({"type":"Results","channel":{"alternatives":[]}})", std::nullopt},
        {R"({"type":"Results","channel":{"alternatives":[{"transcript":"a"},3]}})", std::nullopt},
        {R"({"type":"results","channel":{"alternatives":[{"transcript":"a"}]}})", std::nullopt},
        {R"({"type":"Metadata"})", std::nullopt},
    };
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(DeepgramRealtimeSupport::partial(base::parseJson(message)), expected);
    }
}

class DeepgramRealtimeTranscriptionIntegrationTest : public ::testing::Test {
protected:
    // The fake accepts only the fixture's key, so passing another one makes it refuse the upgrade.
    // The prompt "ignored" has no place in this protocol, and the query checked below shows no
    // trace of it.
    std::shared_ptr<RealtimeTranscriptionSession> start(std::string key = testing::realtimeKey) {
        ResolvedASRLanguageRoute route;
        route.providerLanguage = "en";
        DeepgramRealtimeTranscriptionProvider provider{testing::testEndpoint(server.url("/v1"), "nova-3", key),
                                                       {{"punctuate", TranscriptionProviderOptionValue::boolean(true)}}};
        return run(provider.startSession({route, "ignored"}));
    }

    // Declared before the fake, which refers to it and so must be destroyed first.
    testing::FakeWebSocketServer server;
    DeepgramRealtimeServiceFake fake{server, testing::realtimeKey, {"and goodbye"}};
};

TEST_F(DeepgramRealtimeTranscriptionIntegrationTest, MergesSegmentsUntilTheServiceCloses) {
    auto session = start();
    // 960 samples at 48 kHz last 20 ms. At 16 kHz that is 320 samples of two bytes, the 640 bytes
    // expected below.
    const PCMFrame loud = testing::frameOf(std::vector<std::int16_t>(960, 1000), 48000);
    run(session->appendPCM16(loud));
    run(session->appendPCM16(testing::speech(1).front()));
    // The fake can send results only once a peer is connected.
    testing::settle([&] { return server.peerCount() == 1; });
    fake.sendResults("Hello", false);
    fake.sendResults("Hello world", true, true);  // a binary frame reads as a text one
    // An interim result that is never finalized: the closing text "and goodbye" takes its place,
    // so "how" is missing from the transcript.
    fake.sendResults("how", false);
    EXPECT_EQ(testing::finished(*session), "Hello world and goodbye");

    const auto& upgrade = server.upgrades().front();
    EXPECT_EQ(upgrade.path, "/v1/listen");
    EXPECT_EQ(upgrade.queryItems, (std::vector<std::pair<std::string, std::string>>{{"model", "nova-3"},
                                                                                  {"encoding", "linear16"},
                                                                                  {"sample_rate", "16000"},
                                                                                  {"channels", "1"},
                                                                                  {"interim_results", "true"},
                                                                                  {"language", "en"},
                                                                                  {"punctuate", "true"}}));
    auto expectedAudio = PCM16Resampler::resample(loud, 16000).pcm16LittleEndian;
    EXPECT_EQ(expectedAudio.size(), 640u);
    // Speech frames already have the target rate, so their bytes are expected unchanged behind the
    // resampled first frame.
    const auto second = testing::speech(1).front().pcm16LittleEndian;
    expectedAudio.insert(expectedAudio.end(), second.begin(), second.end());
    EXPECT_EQ(fake.audio(), expectedAudio);
    EXPECT_TRUE(fake.closeStreamReceived());
    EXPECT_EQ(fake.problems(), std::vector<std::string>{});

    std::vector<std::pair<std::string, bool>> texts;
    for (const auto& partial : testing::drained(session->partialResults()).partials) texts.emplace_back(partial.text, partial.isFinal);
    // Each entry is the whole transcript so far, not just the new segment: finished text first,
    // then the current one.
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, bool>>{
                         {"Hello", false}, {"Hello world", true}, {"Hello world how", false}, {"Hello world and goodbye", true}}));
    // Once ended, finish answers at once and sends nothing more.
    EXPECT_EQ(testing::finished(*session), "Hello world and goodbye");
}

TEST_F(DeepgramRealtimeTranscriptionIntegrationTest, ARejectedKeyShowsAtTheFirstSend) {
    // Starting succeeds even with a refused key, because the handshake result is not awaited
    // there.
    auto session = start("sk-wrong");
    EXPECT_THROW(run(session->appendPCM16(testing::speech(1).front())), TransportError);
    // The failure is reported by the append that met it; the result stream simply ends without an
    // error.
    EXPECT_EQ(testing::drained(session->partialResults()).error, std::nullopt);
    EXPECT_EQ(server.peerCount(), 0u);
}

TEST_F(DeepgramRealtimeTranscriptionIntegrationTest, FinishEndsWithTheTextSoFarThirtySecondsOn) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler installed(scheduler);
    // Keeps the socket open after the close request, so that the deadline has to end the session.
    fake.closesOnCloseStream = false;
    auto session = start();
    run(session->appendPCM16(testing::speech(1).front()));
    testing::settle([&] { return server.peerCount() == 1; });
    fake.sendResults(" so far ", true);
    // The text so far is what the session has read when the time runs out, so it is read first.
    const auto read = platform::testing::run(session->partialResults().next());
    // Stops the test here if the stream ended early, since the result is dereferenced next.
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isFinal);
    std::string outcome;
    testing::finishInto(session, outcome);
    testing::settle([&] { return fake.closeStreamReceived(); });
    scheduler.advance(std::chrono::seconds(30));
    testing::settle([&] { return !outcome.empty(); });
    // Running out of time is not an error here: finish returns the trimmed text it already has.
    EXPECT_EQ(outcome, "so far");
    testing::settle([&] { return fake.peer().isClosed(); });
    // 1001 is the websocket code for going away, which shows that the client closed the connection
    // itself.
    EXPECT_EQ(fake.peer().closeCodeReceived(), 1001);
}

}  // namespace
}  // namespace sonatra

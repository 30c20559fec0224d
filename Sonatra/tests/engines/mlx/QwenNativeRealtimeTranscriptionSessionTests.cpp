/*
 * Checks the live Qwen session on a clock that moves only when a test advances it. Audio frames
 * are collected and fed to a fake package session in batches, while the tests push display updates
 * and final texts back through that same fake. finish() takes a usable final text if there is one,
 * and otherwise sends all the audio it was given to a slow fallback engine. The timing tests
 * follow a fixed rhythm: advance the clock, let pending work settle, then look at the call log,
 * the fallback's requests and the partial results. The last test reaches the session through the
 * engine store.
 */
#include "engines/local/LocalEngineTestSupport.h"
#include "engines/packages/PackageEngineTestSupport.h"

#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/mlx/MLXQwen3ASREngine.h>
#include <sonatra/engines/mlx/QwenNativeRealtimeTranscriptionSession.h>
#include <sonatra/testing/FakeMLXPackages.h>

#include <platform/Scheduler.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using platform::Duration;
using Update = MLXSpeechPackage::DisplayUpdate;
using Final = MLXSpeechPackage::FinalText;

// The batch path of a fallback: takes half a second on the clock and honours cancellation.
class SlowFallbackEngine : public LocalTranscriptionEngine {
public:
    std::string modelID() const override { return "qw"; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token) override {
        // Recorded before the wait, so a test can see that the fallback has started while its
        // result is still half a second away.
        requests.push_back(request);
        co_await platform::Scheduler::shared().sleep(Duration(0.5), token);
        // Throws if cancellation arrived during the wait, so a cancelled run cannot return the
        // text below.
        token.checkCancellation();
        co_return TranscriptionResult{"fallback text", std::nullopt, std::nullopt, std::nullopt, "MLX Qwen3 ASR"};
    }
    QCoro::Task<void> unload(base::CancellationToken) override { co_return; }

    std::vector<LocalTranscriptionRequest> requests;
};

using testing::final;
using testing::preview;

// Adds a fake package and a fallback to the store fixture. Both live for the whole test, so a test
// that starts several sessions sees the calls of all of them in one log.
class QwenNativeRealtimeTranscriptionSessionTest : public testing::LocalEngineStoreTest {
protected:
    std::shared_ptr<QwenNativeRealtimeTranscriptionSession> started(std::optional<std::string> language = "en", const base::Json& script = base::Json::object()) {
        testing::writeMLXModelFolder(folders / "qw", "qwen3ASR", script);
        auto model = settled(mlx->loadQwen3ASR(folders / "qw"));
        // Zero frames: the session's audio comes only from later appendPCM16() calls, so the
        // counts in the tests are exact.
        auto request = testing::packageRequest("qw", std::move(language), 0);
        auto session = std::make_shared<QwenNativeRealtimeTranscriptionSession>(std::make_shared<Qwen3ASRModelBox>(Qwen3ASRModelBox{model}), fallback, request);
        session->start();
        // Lets the start-up work run, so that the package session exists before a test calls
        // events() or reads the log.
        settle();
        return session;
    }
    void events(std::vector<MLXSpeechPackage::StreamingEvent> list) {
        // Goes to the session the fake made last. After a second started(), events no longer reach
        // the first one.
        for (auto& event : list) mlx->lastStreamingSession().yield(std::move(event));
        settle();
    }
    void frames(QwenNativeRealtimeTranscriptionSession& session, std::size_t count) {
        // One frame is 20 ms of 16-bit mono audio: 320 samples at 16000 Hz in 640 bytes. Three
        // frames thus show up as 960 samples in a feed.
        for (std::size_t i = 0; i < count; ++i) settled(session.appendPCM16(PCMFrame{base::Bytes(640, 1), 16000, 1, 320}));
    }
    std::vector<std::size_t> fed() {
        std::vector<std::size_t> sizes;
        // One entry per feed call, in order, so the list shows how the frames were grouped and not
        // just how many samples went through.
        for (const auto& call : mlx->calls->named("streaming.feed")) sizes.push_back(call.arguments["samples"].get<std::size_t>());
        return sizes;
    }
    // Reads until the stream ends, so it belongs after the session has finished or been cancelled.
    std::vector<TranscriptionPartialResult> drained(QwenNativeRealtimeTranscriptionSession& session) {
        std::vector<TranscriptionPartialResult> results;
        while (auto next = settled(session.partialResults().next())) results.push_back(*next);
        return results;
    }
    // Starts finish() and returns its outcome holder; the clock decides when it ends.
    struct Finishing {
        std::optional<TranscriptionResult> result;
        std::string failure;
        // Set on success and on failure alike, so a test can tell an outcome from a finish() that
        // is still waiting.
        bool done = false;
    };
    std::shared_ptr<Finishing> finishing(QwenNativeRealtimeTranscriptionSession& session) {
        auto outcome = std::make_shared<Finishing>();
        // The lambda captures nothing on purpose: it is a temporary, and captures would die with
        // it while the coroutine is still suspended. The arguments live in the coroutine's frame
        // instead. The session is only referenced, so the caller must keep it alive until done is
        // set.
        [](QwenNativeRealtimeTranscriptionSession& s, std::shared_ptr<Finishing> out) -> QCoro::Task<void> {
            try {
                out->result = co_await s.finish();
            } catch (const std::exception& error) {
                // Nobody awaits this task, so an error has to be kept here for the test to see it.
                out->failure = error.what();
            }
            out->done = true;
        }(session, outcome);
        // Brings finish() to the point where it waits for the clock or for a final text.
        settle();
        return outcome;
    }

    platform::testing::TemporaryDirectory folders;
    std::shared_ptr<testing::FakeMLXSpeechPackage> mlx = std::make_shared<testing::FakeMLXSpeechPackage>();
    std::shared_ptr<SlowFallbackEngine> fallback = std::make_shared<SlowFallbackEngine>();
};

// A preview is the confirmed text followed by the provisional text. It is held back when it is
// blank, when it equals the last one, or when it got shorter while the confirmed text stayed the
// same. "open the door" to "open" is dropped with "open" confirmed both times, but "close" is
// shown because the confirmed text changed.
TEST(QwenNativeRealtimePreviewTest, ResolvesPreviewsFromDisplayUpdates) {
    struct Case {
        const char* name;
        std::string previousPreview, previousConfirmed, confirmed, provisional;
        std::optional<std::string> expected;
    } cases[] = {
        {"first words", "", "", "open", " the", "open the"},
        {"the same preview again", "open the", "open", "open", " the", std::nullopt},
        {"blank", "", "", " ", "\n", std::nullopt},
        {"only provisional words dropped", "open the door", "open", "open", " ", std::nullopt},
        {"confirmed text changed", "open the door", "open", "close", "", "close"},
        {"shorter after a confirmed change", "open the", "", "open", "", "open"},
        {"counted in characters", "e\u0301e\u0301", "e", "e", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QwenNativeRealtimeTranscriptionSession::resolvedPreview(c.previousPreview, c.previousConfirmed, c.confirmed, c.provisional), c.expected) << c.name;
    // A missing or empty language means "auto"; a tag with a script part is cut to its language,
    // and a bare code passes through.
    EXPECT_EQ(QwenNativeRealtimeTranscriptionSession::resolvedLanguage(std::nullopt), "auto");
    EXPECT_EQ(QwenNativeRealtimeTranscriptionSession::resolvedLanguage(""), "auto");
    EXPECT_EQ(QwenNativeRealtimeTranscriptionSession::resolvedLanguage("zh-Hans"), "zh");
    EXPECT_EQ(QwenNativeRealtimeTranscriptionSession::resolvedLanguage("de"), "de");
}

TEST_F(QwenNativeRealtimeTranscriptionSessionTest, FeedsInBatchesAndTakesTheTrimmedFinal) {
    auto session = started("zh-Hant");
    // The configuration is compared as an ordered list, so swapped fields fail too. It carries
    // "zh" for the requested "zh-Hant", while the result below keeps the full tag.
    EXPECT_EQ(mlx->calls->named("makeStreamingSession").front().arguments["configuration"],
              (base::Json{1.0f, 0.2f, 1.0f, 1.0f, 60, 1, true, "zh", 0.0f, 1024, 2, 3, 1, true}));
    frames(*session, 3);
    EXPECT_TRUE(fed().empty());
    // Until now the frames were only held. One step of 0.18 seconds releases them together as 3 x
    // 320 = 960 samples, and the next step releases two frames as 640.
    clock.advance(Duration(0.18));
    settle();
    frames(*session, 2);
    clock.advance(Duration(0.18));
    settle();
    EXPECT_EQ(fed(), (std::vector<std::size_t>{960, 640}));
    // Three updates give two previews: the second equals the first and is skipped.
    events({Update{"open", " the"}, Update{"open", " the"}, Update{"open the", " door"}});
    // Arrives before finish(), so the result is ready without moving the clock. The outer
    // whitespace is trimmed.
    events({Final{"  open the door \n"}});
    auto result = settled(session->finish());
    EXPECT_EQ(result, (TranscriptionResult{"open the door", std::nullopt, "zh-Hant", std::nullopt, "MLX Qwen3 ASR Live"}));
    EXPECT_EQ(drained(*session), (std::vector<TranscriptionPartialResult>{preview("open the"), preview("open the door"), final("open the door")}));
    EXPECT_EQ(settled(session->finish()), result) << "a later finish gives the same outcome";
    events({Final{"something else"}});
    EXPECT_EQ(settled(session->finish()), result) << "a late final changes nothing";
    EXPECT_TRUE(fallback->requests.empty());
}

TEST_F(QwenNativeRealtimeTranscriptionSessionTest, WithoutAUsableFinalTheEngineTranscribesEverything) {
    struct Case {
        const char* name;
        bool blankFinal;
        double fallbackStartsAt;  // seconds after finish() begins to wait
    } cases[] = {{"no final", false, 2.0}, {"a blank final", true, 0.0}};
    // Without a final text finish() waits two seconds before it falls back. A blank one ends the
    // wait at once, since it cannot become a result.
    for (const auto& c : cases) {
        // Both rounds share the engine, and the checks below expect exactly one request per round.
        fallback->requests.clear();
        auto session = started("en");
        frames(*session, 4);
        // The log still holds the earlier round's calls, so the check compares against this count
        // instead of a fixed number.
        const auto endInputs = mlx->calls->named("streaming.endInput").size();
        auto outcome = finishing(*session);
        EXPECT_EQ(mlx->calls->named("streaming.endInput").size(), endInputs + 1);
        if (c.blankFinal) events({Final{"  "}});
        // Stops 0.1 seconds short of the expected start: at 1.9 seconds for the first row, and at
        // 0 for the second, where the fallback must already be running.
        clock.advance(Duration(c.fallbackStartsAt - 0.1 > 0 ? c.fallbackStartsAt - 0.1 : 0));
        settle();
        EXPECT_EQ(fallback->requests.empty(), !c.blankFinal) << c.name;
        clock.advance(Duration(0.1));
        settle();
        ASSERT_EQ(fallback->requests.size(), 1u) << c.name;
        // The fallback gets every frame of the session, whether or not it was already fed live.
        EXPECT_EQ(fallback->requests[0].audioFrames.size(), 4u);
        EXPECT_FALSE(outcome->done);
        clock.advance(Duration(0.5));  // the engine's own time, in a task the session did not cancel
        settle();
        ASSERT_TRUE(outcome->done) << c.name;
        EXPECT_EQ(outcome->failure, "") << c.name;
        EXPECT_EQ(outcome->result->text, "fallback text") << c.name;
        EXPECT_EQ(drained(*session), (std::vector<TranscriptionPartialResult>{final("fallback text")})) << c.name;
        EXPECT_GE(mlx->calls->named("streaming.cancel").size(), 1u) << "the package session is cancelled for the fallback";
    }
}

TEST_F(QwenNativeRealtimeTranscriptionSessionTest, CancelDuringTheFallbackDropsItsResult) {
    auto session = started();
    frames(*session, 1);
    auto outcome = finishing(*session);
    // Uses up the wait for a final text, so the cancel below hits a fallback that is already
    // running.
    clock.advance(Duration(2.0));
    settle();
    ASSERT_EQ(fallback->requests.size(), 1u);
    settled(session->cancel());
    settle();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->failure, base::CancellationError().what());
    // Moves past the moment the fallback would have answered, to show that its text does not turn
    // up late as a partial result.
    clock.advance(Duration(0.5));
    settle();
    EXPECT_TRUE(drained(*session).empty()) << "no final partial";
    // The cancellation is kept as the outcome, so a later finish() repeats it and does not try
    // again.
    EXPECT_EQ(testing::failureText([&] { settled(session->finish()); }), base::CancellationError().what());
}

TEST_F(QwenNativeRealtimeTranscriptionSessionTest, LateFramesAndASecondWaitingFinish) {
    auto session = started();
    frames(*session, 2);
    auto first = finishing(*session);
    frames(*session, 3);
    // A second finish() is refused while the first is still waiting. Once there is an outcome,
    // further calls return it, as the batching test shows.
    EXPECT_EQ(testing::failureText([&] { settled(session->finish()); }), "Streaming is not supported by the selected provider.");
    // Time for three more batches, so the late frames would have shown up in the log if the
    // session had accepted them.
    clock.advance(Duration(0.18 * 3));
    settle();
    EXPECT_EQ(fed(), (std::vector<std::size_t>{640})) << "frames after finish are not fed";
    clock.advance(Duration(2.0));
    settle();
    ASSERT_EQ(fallback->requests.size(), 1u);
    EXPECT_EQ(fallback->requests[0].audioFrames.size(), 2u) << "nor used by the fallback";
    clock.advance(Duration(0.5));
    settle();
    EXPECT_TRUE(first->done);
}

TEST_F(QwenNativeRealtimeTranscriptionSessionTest, AQwenRowThroughTheStoreGetsThisSession) {
    // The fake answers the end of input with this text, so finish() gets its final without any
    // clock step.
    testing::writeMLXModelFolder(models / "qw", "qwen3ASR", {{"finalOnEndInput", " hello "}});
    auto descriptor = testing::localModel("qw", {"auto", "en"}, keelbase::LocalTranscriptionEngineType::qwen3ASR,
                                          keelbase::LocalTranscriptionArtifactFormat::mlxCheckpointDirectory);
    // Matches the folder written above under the models directory, which is also the manager's
    // root.
    descriptor.filename = "qw";
    auto manager = std::make_shared<TranscriptionModelManager>(models.path(), std::vector{descriptor}, nullptr, nullptr, nullptr, *defaults);
    // Wraps the fake model in the real Qwen engine, so the session comes from the same engine code
    // the app uses. A local struct cannot reach the fixture's members, so the package is handed
    // over below.
    struct Factory : LocalTranscriptionEngineFactory {
        std::shared_ptr<MLXSpeechPackage> mlx;
        QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor d, std::filesystem::path url,
                                                                          base::CancellationToken) override {
            co_return std::make_shared<MLXQwen3ASREngine>(d.id, co_await mlx->loadQwen3ASR(url));
        }
    };
    auto engines = std::make_shared<Factory>();
    engines->mlx = mlx;
    // With the policy set to never, unloading plays no part in the second round.
    store = std::make_shared<LocalTranscriptionEngineStore>(std::vector{descriptor}, manager, engines,
                                                            keelbase::LocalTranscriptionEngineUnloadPolicy::never());
    // The second round can only start if the first finish() gave its slot back to the store.
    for (int round = 0; round < 2; ++round) {
        auto session = settled(store->startRealtimeSession(testing::packageRequest("qw", "en", 0), Duration(0.75)));
        EXPECT_EQ(mlx->calls->named("makeStreamingSession").size(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(settled(session->finish()).text, "hello") << "round " << round << ": the slot came back";
    }
}

}  // namespace
}  // namespace sonatra

/*
 * Checks the batch, streaming and realtime ways into a store-managed local model, and that each
 * use hands the model back. The provider tests build a store over a test factory, call a provider,
 * then inspect what the first engine received. Handing back is checked from outside: another
 * transcription on the same model has to complete. The last test needs no store; it wraps a
 * counting inner session and counts calls of the release function instead. makeStore() has to run
 * before a provider is built, since the provider is given the fixture's `store`.
 */
#include "LocalEngineTestSupport.h"

#include <sonatra/engines/local/LocalEngineTranscriptionProvider.h>
#include <sonatra/engines/local/LocalRealtimeTranscriptionProvider.h>
#include <sonatra/engines/local/StoreManagedRealtimeTranscriptionSession.h>

#include <base/Error.h>

namespace sonatra {
namespace {

using keelbase::TranscriptionProviderOptionValue;
using platform::Duration;
using testing::launch;
using testing::localModel;
using testing::localRequest;

class LocalEngineProvidersTest : public testing::LocalEngineStoreTest {
protected:
    // Each call builds an equal request, so a test can pass one to a provider and compare the
    // outcome with a fresh one.
    TranscriptionRequest request(std::size_t frames) {
        TranscriptionRequest built;
        built.audioFrames = testing::silentFrames(frames);
        built.languageRoute.providerID = "p";
        built.languageRoute.providerLanguage = "en";
        built.languageRoute.effectivePostProcessingLanguage = "en";
        built.promptHint = "names";
        built.providerOptions = {{"beam", TranscriptionProviderOptionValue::number(5)}};
        return built;
    }
    // The stream's texts to its end.
    std::vector<std::string> drained(platform::AsyncStream<TranscriptionPartialResult>& stream) {
        std::vector<std::string> texts;
        for (;;) {
            auto next = settled(stream.next());
            if (!next) return texts;
            texts.push_back(next->text);
        }
    }
};

TEST_F(LocalEngineProvidersTest, BatchTranscriptionGoesToTheDescriptorsModelWithTheRouteAppliedOnce) {
    auto& built = makeStore();
    LocalEngineTranscriptionProvider provider("provider-id", localModel("a"), store);
    const auto route = request(2).languageRoute;
    const auto result = settled(provider.transcribe(request(2)));
    EXPECT_EQ(provider.id(), "provider-id");
    EXPECT_EQ(result.text, "a heard 2 frames");
    EXPECT_EQ(result.effectiveLanguage, "en");
    // Equality with the route's own summary is what shows the route was applied once; a second
    // application that added to the text would differ.
    EXPECT_EQ(result.providerDiagnostics, route.diagnosticSummary());
    ASSERT_EQ(factory->engines.size(), 1u);
    const auto& seen = factory->engines[0]->requests.at(0);
    EXPECT_EQ(seen.modelID, "a");
    // The path comes from the store's models folder, not from the descriptor given to the
    // provider.
    EXPECT_EQ(seen.modelURL, models / "a.bin");
    EXPECT_EQ(seen.promptHint, "names");
    EXPECT_EQ(seen.providerOptions, request(2).providerOptions);
    EXPECT_TRUE(built.isLoaded("a"));

    // Launched and not awaited through settled(), which would rethrow the error here; the launched
    // task keeps it for errorText().
    auto empty = launch(provider.transcribe(request(0)));
    settle();
    EXPECT_EQ(empty->errorText(), "No audio was captured. Please hold the microphone button while speaking and ensure the remote is connected.");
}

TEST_F(LocalEngineProvidersTest, StreamingFeedsTheSessionAndAlwaysGivesTheModelBack) {
    factory->nativeModels = {"a"};
    auto& built = makeStore();
    LocalEngineTranscriptionProvider provider("p", localModel("a"), store);
    struct Case {
        std::size_t frames;
        std::optional<std::size_t> failingFrame;
        std::vector<std::string> texts;
        std::size_t framesSent;
        int cancels;
    };
    // No frames at all still end in a final text, unlike the batch call, which reports missing
    // audio. When the frame at index 1 of 4 fails, the stream ends without any text.
    const Case cases[] = {
        {3, std::nullopt, {"native final"}, 3, 0},
        {0, std::nullopt, {"native final"}, 0, 0},
        {4, 1, {}, 1, 1},
    };
    for (const auto& c : cases) {
        // The first round has no engine yet, as the store loads it on the first stream. Later
        // rounds reuse that engine, so the failing frame and the counters have to be set again
        // before streaming.
        if (!factory->engines.empty()) {
            factory->engines[0]->failingFrame = c.failingFrame;
            factory->engines[0]->sessionFrames = 0;
            factory->engines[0]->sessionCancels = 0;
        }
        auto stream = settled(provider.stream(request(c.frames)));
        EXPECT_EQ(drained(stream), c.texts);
        auto& engine = *factory->engines[0];
        settle();
        // The session is opened without audio; the frames are appended to it afterwards.
        EXPECT_EQ(engine.sessionRequests.back().audioFrames.size(), 0u);
        // This can complete only if the stream released the model. Launching it and checking
        // `done` reports a model that is still held as a failed expectation with its case.
        auto next = launch(built.transcribe(localRequest("a")));
        settle();
        EXPECT_TRUE(next->done) << c.frames << " frames: the model was given back";
    }
}

TEST_F(LocalEngineProvidersTest, TheRealtimeProviderAsksForThePreviewSessionOfItsModel) {
    factory->nativeModels = {"a"};
    makeStore();
    const TranscriptionProviderOptions options{{"translate_to_english", TranscriptionProviderOptionValue::boolean(true)}};
    LocalRealtimeTranscriptionProvider provider(localModel("a"), store, options, Duration(0.75));
    // The start request carries only the route and the hint; the options reach the engine from the
    // provider's constructor.
    RealtimeTranscriptionStartRequest start{request(0).languageRoute, "hint"};
    auto session = settled(provider.startSession(start));
    const auto& seen = factory->engines.at(0)->sessionRequests.at(0);
    EXPECT_TRUE(seen.audioFrames.empty());
    EXPECT_EQ(seen.modelURL, models / "a.bin") << "the store replaces the placeholder";
    EXPECT_EQ(seen.promptHint, "hint");
    EXPECT_EQ(seen.providerOptions, options);
    settled(session->cancel());
}

// An inner session that counts calls; finish fails when told.
class CountingSession final : public RealtimeTranscriptionSession {
public:
    // The pair keeps the stream together with its continuation for the session's whole life.
    // Nothing is ever sent, as only the calls are counted.
    CountingSession() : made_(platform::AsyncStream<TranscriptionPartialResult>::make()) {}
    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return made_.first; }
    QCoro::Task<void> appendPCM16(PCMFrame, base::CancellationToken) override { co_return; }
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken) override {
        // Counted before the throw, so a failing finish still shows as one call.
        ++finishes;
        if (failFinish) throw base::Error("inner finish failed");
        co_return TranscriptionResult{"done"};
    }
    QCoro::Task<void> cancel(base::CancellationToken) override {
        ++cancels;
        co_return;
    }
    bool failFinish = false;
    int finishes = 0;
    int cancels = 0;

private:
    std::pair<platform::AsyncStream<TranscriptionPartialResult>, platform::AsyncStream<TranscriptionPartialResult>::Continuation> made_;
};

// A plain function, because its pointer parameter is copied into the coroutine's frame. A lambda
// coroutine would reach its captures through the lambda object, which may be gone by the time the
// body resumes.
QCoro::Task<void> countRelease(int* count) {
    ++*count;
    co_return;
}

TEST_F(LocalEngineProvidersTest, TheStoreManagedSessionGivesTheModelBackOnce) {
    enum class Step { finish, cancel };
    struct Case {
        std::string name;
        bool failFinish;
        std::vector<Step> steps;  // none: dropped
        int finishes;
        int cancels;
    };
    // Both calls are passed on to the inner session in either order, but the model is released
    // only by the first. A session dropped without a call cancels the inner one itself; after a
    // finish, even one that threw, dropping adds no cancel.
    const Case cases[] = {
        {"finish", false, {Step::finish}, 1, 0},
        {"finish that throws", true, {Step::finish}, 1, 0},
        {"cancel after finish", false, {Step::finish, Step::cancel}, 1, 1},
        {"finish after cancel", false, {Step::cancel, Step::finish}, 1, 1},
        {"dropped", false, {}, 0, 1},
    };
    for (const auto& c : cases) {
        // The test holds its own reference so the counters can still be read after the outer
        // session is destroyed.
        auto inner = std::make_shared<CountingSession>();
        inner->failFinish = c.failFinish;
        int releases = 0;
        auto session = std::make_shared<StoreManagedRealtimeTranscriptionSession>(inner, [&releases] { return countRelease(&releases); });
        for (const Step step : c.steps) {
            if (step == Step::cancel) {
                settled(session->cancel());
                continue;
            }
            if (c.failFinish) {
                EXPECT_THROW(settled(session->finish()), base::Error) << c.name;
            } else {
                EXPECT_EQ(settled(session->finish()).text, "done") << c.name;
            }
        }
        // Dropping the last reference comes before the counts are read, so a second release or a
        // late cancel from destruction would be caught. settle() lets work started by the
        // destructor run first.
        session.reset();
        settle();
        EXPECT_EQ(releases, 1) << c.name;
        EXPECT_EQ(inner->finishes, c.finishes) << c.name;
        EXPECT_EQ(inner->cancels, c.cancels) << c.name;
    }
}

}  // namespace
}  // namespace sonatra

/*
 * Runs cloud batch transcriptions for AssemblyAI and Soniox against a local fake HTTP server,
 * covering upload, job creation and polling. A scripted service or a queue of raw replies answers
 * the provider, while the Qt event loop is pumped for the network and a manual clock is moved on
 * for the waits between polls. The tests then compare the result or error, and the requests the
 * server recorded, with what they expect. The server is shared through the fixture, so it must be
 * replaced before the provider and fake that point at it are built.
 */
#include "runtime/SonatraTestSupport.h"

#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::CloudTranscriptionProviderAPI;
using V = keelbase::TranscriptionProviderOptionValue;
using testing::BatchTranscriptionServiceFake;
using testing::FakeHttpReply;

// A coroutine of its own (not a lambda, whose captures die with the closure before it resumes).
QCoro::Task<void> drive(CloudBatchTranscriptionProvider& built, TranscriptionRequest request, base::CancellationToken token,
                        std::optional<TranscriptionResult>& result, std::exception_ptr& failure, bool& done) {
    try {
        result = co_await built.transcribe(std::move(request), token);
    } catch (...) {
        // Storing the exception lets runOnManualClock rethrow it from ordinary code with its type
        // intact; the tests below catch provider errors and cancellation by type.
        failure = std::current_exception();
    }
    // Reached after success and after failure alike. The loop in runOnManualClock waits for this
    // flag, so a path that skipped it would never end.
    done = true;
}

class UploadAndPollIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    // The URL is taken from the server that exists at the time of the call, so call freshServer()
    // first. A provider built earlier would still point at the replaced server.
    CloudBatchTranscriptionProvider provider(CloudTranscriptionProviderAPI api, std::string model = "best") {
        // The stored key is the same "key-1" that the fakes are constructed with, and the "c"
        // inside the entry's name is the "c" handed to the provider below.
        auto store = std::make_shared<InMemorySonatraCredentialStore>(std::map<std::string, std::string>{{"provider.c.api-key", "key-1"}});
        return {"p", server().url(BatchTranscriptionServiceFake::path(api)), api, "c", std::move(model), store,
                std::make_shared<URLSessionSonatraHTTPClient>()};
    }

    // Runs the transcription on the manual clock, moving it on by each poll interval until done.
    TranscriptionResult runOnManualClock(CloudBatchTranscriptionProvider& built, TranscriptionRequest request,
                                         base::CancellationToken token = {}, std::function<void()> eachTurn = {}) {
        // Both objects must be in place before drive() starts, because the coroutine may reach its
        // first wait during that call and has to find the manual clock there.
        platform::testing::ManualScheduler clock;
        platform::testing::ScopedSharedScheduler shared(clock);
        std::optional<TranscriptionResult> result;
        std::exception_ptr failure;
        bool done = false;
        // The coroutine writes to result, failure and done by reference, so these locals have to
        // outlive it; the loop below does not leave before done is set.
        auto driver = drive(built, std::move(request), token, result, failure, done);
        while (!done) {
            // The sockets are real even though the clock is not. Up to 20 rounds of at most 5 ms
            // let replies arrive before time moves on; advancing at once could use up the
            // provider's waits while a reply is still in transit.
            for (int i = 0; i < 20 && !done; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // The hook runs after the network round and before the clock moves, so a test can act
            // between two polls.
            if (eachTurn) eachTurn();
            clock.advance(platform::Duration(0.5));
        }
        if (failure) std::rethrow_exception(failure);
        // Without a stored failure, done means that the assignment in drive() completed, so result
        // holds a value here.
        return *result;
    }

    // Counts status requests alone. Fetching the finished Soniox text is also a GET under the same
    // prefix, but its path ends in "/transcript" and is left out. An AssemblyAI path such as
    // "/v2/transcript/t" merely contains that word, so it still counts.
    std::size_t polls(const std::string& prefix) const {
        std::size_t count = 0;
        for (const auto& request : server().requests()) count += request.method == "GET" && request.path().starts_with(prefix) && !request.path().ends_with("/transcript");
        return count;
    }

    // Takes the first POST with a JSON content type, which passes over the audio upload. If no job
    // was created the result is an empty Json, and the comparison in the test fails instead of
    // crashing.
    base::Json createBody() const {
        for (const auto& request : server().requests())
            if (request.method == "POST" && request.header("Content-Type") == "application/json") return base::parseJsonDocument(request.bodyText());
        return {};
    }

    TranscriptionRequest request() const { return {{testing::frameOf({1, 2, 3})}, {}, std::nullopt, {}}; }

    // A new server also drops the recorded requests and queued replies, so polls() and
    // createBody() see one run. Any fake attached to the old server must already be gone, as the
    // old server is destroyed here.
    void freshServer() { holder = std::make_unique<testing::FakeHttpServer>(); }
    testing::FakeHttpServer& server() const { return *holder; }
    std::unique_ptr<testing::FakeHttpServer> holder = std::make_unique<testing::FakeHttpServer>();
};

TEST_F(UploadAndPollIntegrationTest, TwoUnfinishedPollsThenTheTranscript) {
    for (auto api : {CloudTranscriptionProviderAPI::assemblyAITranscript, CloudTranscriptionProviderAPI::sonioxTranscriptions}) {
        freshServer();
        BatchTranscriptionServiceFake fake(server(), api, "key-1", "polled words");
        fake.setPendingPolls(2);
        auto built = provider(api);
        EXPECT_EQ(runOnManualClock(built, request()).text, "polled words");
        // Two pending answers and the finished one make three polls for either service.
        EXPECT_EQ(polls(api == CloudTranscriptionProviderAPI::assemblyAITranscript ? "/v2/transcript/" : "/v1/transcriptions/"), 3u);
    }
}

TEST_F(UploadAndPollIntegrationTest, AssemblyAICreateBodies) {
    // Expected languages win over the provider language: {"de", "fr"} turns detection on although
    // "de" is set. The automatic strategy ignores "de" as well, while explicitSingle sends it as
    // language_code. An option of the wrong kind, the string "true" for speaker_labels, is
    // dropped. The prompt option beats the hint and is split at commas, trimmed and rid of empty
    // parts, so " alpha , beta,, gamma ," gives three terms. An empty hint still sends an empty
    // list, whereas a missing hint sends no field.
    struct Case {
        std::vector<std::string> expected;
        ASRLanguageRoutingStrategy strategy;
        std::optional<std::string> language;
        TranscriptionProviderOptions options;
        std::optional<std::string> hint;
        base::Json body;  // beyond audio_url and speech_models
    } cases[] = {
        {{"de", "fr"}, ASRLanguageRoutingStrategy::explicitSingle, "de", {}, std::nullopt,
         {{"language_detection", true}, {"language_detection_options", {{"expected_languages", {"de", "fr"}}}}}},
        {{}, ASRLanguageRoutingStrategy::automatic, "de", {}, std::nullopt, {{"language_detection", true}}},
        {{}, ASRLanguageRoutingStrategy::explicitSingle, "de", {{"speaker_labels", V::boolean(true)}}, std::nullopt,
         {{"language_code", "de"}, {"speaker_labels", true}}},
        {{}, ASRLanguageRoutingStrategy::candidateHints, std::nullopt, {{"speaker_labels", V::string("true")}}, std::nullopt, base::Json::object()},
        {{}, ASRLanguageRoutingStrategy::noLanguageInput, std::nullopt, {{"prompt", V::string(" alpha , beta,, gamma ,")}}, "hint",
         {{"keyterms_prompt", {"alpha", "beta", "gamma"}}}},
        {{}, ASRLanguageRoutingStrategy::noLanguageInput, std::nullopt, {}, "", {{"keyterms_prompt", base::Json::array()}}},
    };
    for (const auto& c : cases) {
        freshServer();
        BatchTranscriptionServiceFake fake(server(), CloudTranscriptionProviderAPI::assemblyAITranscript, "key-1", "x");
        auto built = provider(CloudTranscriptionProviderAPI::assemblyAITranscript);
        auto transcription = request();
        transcription.languageRoute.expectedLanguages = c.expected;
        transcription.languageRoute.strategy = c.strategy;
        transcription.languageRoute.providerLanguage = c.language;
        transcription.providerOptions = c.options;
        transcription.promptHint = c.hint;
        runOnManualClock(built, transcription);
        auto expected = c.body;
        // The upload URL is the one the fake hands out, and "best" is the default model of
        // provider(), sent as a list of one.
        expected["audio_url"] = "https://cdn.example/upload/u-1";
        expected["speech_models"] = {"best"};
        // Keys are sorted on both sides, so the order in which the provider writes its fields does
        // not matter.
        EXPECT_EQ(platform::testing::withSortedKeys(createBody()), platform::testing::withSortedKeys(expected));
    }
}

TEST_F(UploadAndPollIntegrationTest, SonioxCreateBodies) {
    // The realtime name "stt-rt-v4" is replaced by "stt-async-v5", but the match is case-sensitive
    // and "STT-RT-V4" goes out unchanged. A false flag and empty hints are left out of the body.
    // Context terms are split at commas and at newlines, so "one, two\nthree" gives three, and the
    // description is trimmed.
    struct Case {
        std::string model;
        std::vector<std::string> hints;
        TranscriptionProviderOptions options;
        base::Json body;  // beyond file_id
    } cases[] = {
        {"stt-rt-v4", {}, {}, {{"model", "stt-async-v5"}}},
        {"STT-RT-V4", {"en", "de"}, {{"enable_speaker_diarization", V::boolean(false)}}, {{"model", "STT-RT-V4"}, {"language_hints", {"en", "de"}}}},
        {"stt-async-v5", {}, {{"context_terms", V::string("one, two\nthree")}, {"language_hints_strict", V::boolean(true)}},
         {{"model", "stt-async-v5"}, {"context", {{"terms", {"one", "two", "three"}}}}, {"language_hints_strict", true}}},
        {"m", {}, {{"context_description", V::string(" a meeting ")}, {"enable_language_identification", V::boolean(true)}},
         {{"model", "m"}, {"context", {{"text", "a meeting"}}}, {"enable_language_identification", true}}},
    };
    for (const auto& c : cases) {
        freshServer();
        BatchTranscriptionServiceFake fake(server(), CloudTranscriptionProviderAPI::sonioxTranscriptions, "key-1", "x");
        auto built = provider(CloudTranscriptionProviderAPI::sonioxTranscriptions, c.model);
        auto transcription = request();
        transcription.languageRoute.providerLanguageHints = c.hints;
        transcription.providerOptions = c.options;
        runOnManualClock(built, transcription);
        auto expected = c.body;
        expected["file_id"] = "f-1";
        EXPECT_EQ(platform::testing::withSortedKeys(createBody()), platform::testing::withSortedKeys(expected)) << c.model;
    }
}

TEST_F(UploadAndPollIntegrationTest, FailedJobsTimeOutsAndCancellation) {
    // The service's own message is passed on with the key after "Authorization:" masked. An error
    // that is not a string, here 7, is reported as "unknown".
    const std::pair<std::string, std::string> errors[] = {
        {R"({"status":"error","error":"audio too short, Authorization: key-1"})",
         "AssemblyAI transcription failed: audio too short, Authorization: [REDACTED]"},
        {R"({"status":"error","error":7})", "AssemblyAI transcription failed: unknown"},
    };
    for (const auto& [reply, text] : errors) {
        freshServer();
        // Replies are served in the order of the flow: upload, create, then the first poll, which
        // already reports the failure.
        server().enqueue(FakeHttpReply::json(200, R"({"upload_url":"u"})"));
        server().enqueue(FakeHttpReply::json(200, R"({"id":"t"})"));
        server().enqueue(FakeHttpReply::json(200, reply));
        auto built = provider(CloudTranscriptionProviderAPI::assemblyAITranscript);
        try {
            runOnManualClock(built, request());
            ADD_FAILURE();
        } catch (const SonatraProviderError& error) {
            EXPECT_EQ(error.validationFailureMessage(), text);
        }
    }

    {
        // The inner scope ends this fake before freshServer() below destroys its server. The
        // server still holds the requests of the last AssemblyAI run, but those do not match the
        // Soniox prefix counted here.
        BatchTranscriptionServiceFake fake(server(), CloudTranscriptionProviderAPI::sonioxTranscriptions, "key-1", "x");
        // 1000 pending answers outlast the provider's limit of 120 polls, so the time-out is what
        // ends the run.
        fake.setPendingPolls(1000);
        auto built = provider(CloudTranscriptionProviderAPI::sonioxTranscriptions);
        try {
            runOnManualClock(built, request());
            ADD_FAILURE();
        } catch (const SonatraProviderError& error) {
            EXPECT_EQ(error.validationFailureMessage(), "Soniox transcription timed out.");
        }
        EXPECT_EQ(polls("/v1/transcriptions/"), 120u);
    }

    freshServer();
    BatchTranscriptionServiceFake fake(server(), CloudTranscriptionProviderAPI::assemblyAITranscript, "key-1", "x");
    fake.setPendingPolls(1000);
    auto built = provider(CloudTranscriptionProviderAPI::assemblyAITranscript);
    base::CancellationToken token;
    std::size_t requestsAtCancel = 0;
    EXPECT_THROW(runOnManualClock(built, request(), token,
                                  [&] {
                                      // Cancelling after the first poll catches the provider
                                      // between polls. The isCancelled() check keeps the count
                                      // from being taken again on a later turn, which would hide
                                      // requests sent after the cancellation. The token is passed
                                      // by value, so its copies have to share one state for this
                                      // to reach the provider.
                                      if (polls("/v2/transcript/") == 1 && !token.isCancelled()) {
                                          token.cancel();
                                          requestsAtCancel = server().requests().size();
                                      }
                                  }),
                 base::CancellationError);
    // No request may follow the cancellation. Had the hook never fired, the count would still be 0
    // and this would fail too.
    EXPECT_EQ(server().requests().size(), requestsAtCancel);
}

}  // namespace
}  // namespace sonatra

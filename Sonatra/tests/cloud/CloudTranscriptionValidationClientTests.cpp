/*
 * Checks that validating a transcription provider ends in a stored state, ready or failed, and
 * that failures come back as text in that state and not as exceptions. Each validation sends a
 * real request to a fake server through a new client, while the credentials live in a store shared
 * by the whole test. The tests then compare the state, the model that was sent and the number of
 * requests.
 */
#include <sonatra/cloud/CloudTranscriptionValidationClient.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/MultipartForm.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::AIProviderValidationState;
using keelbase::CloudTranscriptionProviderAPI;
using platform::testing::run;
using testing::FakeHttpReply;

class CloudTranscriptionValidationClientIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    // Builds the catalogue row of an OpenAI-compatible service. Its id "openai" matters: without a
    // configuration ID the key is looked up under provider.openai.api-key. Leaving out the base
    // URL gives the row that fails before sending.
    keelbase::TranscriptionProviderDescriptor cloudRow(bool withBaseURL = true) {
        keelbase::CloudTranscriptionProviderDescriptor cloud;
        if (withBaseURL) cloud.baseURL = server.url("/v1");
        cloud.defaultBatchModel = "default-model";
        cloud.batchAPI = CloudTranscriptionProviderAPI::openAICompatible;
        keelbase::TranscriptionProviderDescriptor row;
        row.id = "openai";
        row.backend = keelbase::TranscriptionProviderBackend::cloud(cloud);
        return row;
    }

    AIProviderValidationState validate(keelbase::TranscriptionProviderDescriptor row, std::optional<std::string> configurationID,
                                       std::optional<std::string> model) {
        CloudTranscriptionValidationClient client(store, std::make_shared<URLSessionSonatraHTTPClient>());
        return run(client.validate(std::move(row), std::move(configurationID), std::move(model), now));
    }

    std::optional<std::string> sentModel() {
        return testing::formField(testing::decodeMultipart(server.requests().back()), "model");
    }

    testing::FakeHttpServer server;
    std::shared_ptr<InMemorySonatraCredentialStore> store = std::make_shared<InMemorySonatraCredentialStore>(
        std::map<std::string, std::string>{{"provider.openai.api-key", "sk-1"}, {"provider.mine.api-key", "sk-2"}});
    // A fixed time handed to every validation, so that whole states, time stamp included, can be
    // compared for equality.
    const base::Date now{1'700'000'000};
};

TEST_F(CloudTranscriptionValidationClientIntegrationTest, Outcomes) {
    // Only sk-1 is accepted, so the configuration "mine", which holds sk-2, gets a 401 below.
    testing::BatchTranscriptionServiceFake fake(server, CloudTranscriptionProviderAPI::openAICompatible, "sk-1", "");
    // A model of nothing but spaces counts as none, and the row's default is sent.
    EXPECT_EQ(validate(cloudRow(), std::nullopt, "   "), AIProviderValidationState::ready(now));  // silence gives an empty text
    EXPECT_EQ(sentModel(), "default-model");
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer sk-1");

    // A model with any other content is sent as it stands, spaces included.
    EXPECT_EQ(validate(cloudRow(), std::nullopt, " m1 "), AIProviderValidationState::ready(now));
    EXPECT_EQ(sentModel(), " m1 ");

    EXPECT_EQ(validate(cloudRow(), "mine", std::nullopt), AIProviderValidationState::failed("ASR request failed with HTTP 401: {\"error\":\"invalid api key\"}", now));
    EXPECT_EQ(validate(cloudRow(), "nobody", std::nullopt), AIProviderValidationState::failed("Missing credential.", now));

    // Neither the row without a base URL nor the local one may send anything, so the count has to
    // be the same afterwards. The local row is ready without any check.
    const auto requestsBefore = server.requests().size();
    EXPECT_EQ(validate(cloudRow(false), std::nullopt, std::nullopt),
              AIProviderValidationState::failed("Missing transcription provider base URL.", now));
    keelbase::TranscriptionProviderDescriptor local;
    local.backend = keelbase::TranscriptionProviderBackend::local({});
    EXPECT_EQ(validate(local, std::nullopt, std::nullopt), AIProviderValidationState::ready(now));
    EXPECT_EQ(server.requests().size(), requestsBefore);
}

TEST_F(CloudTranscriptionValidationClientIntegrationTest, AnErrorTextHoldingAKeyIsStoredRedacted) {
    server.enqueue(FakeHttpReply::text(403, "key x-api-key: sk-live-999 refused"));
    EXPECT_EQ(validate(cloudRow(), std::nullopt, std::nullopt),
              AIProviderValidationState::failed("ASR request failed with HTTP 403: key x-api-key: [REDACTED] refused", now));
    // A transport failure: the server is gone.
    auto row = cloudRow();
    // Nothing is expected to listen on this port, so the connection itself fails and there is no
    // HTTP status to report.
    std::get<keelbase::CloudTranscriptionProviderDescriptor>(row.backend.value).baseURL = base::URL::parse("http://127.0.0.1:1/v1");
    const auto state = validate(row, std::nullopt, std::nullopt);
    // The wording of a transport error depends on the system, so only the kind of state and its
    // time are checked.
    ASSERT_TRUE(state.is<AIProviderValidationState::Failed>());
    EXPECT_EQ(std::get<AIProviderValidationState::Failed>(state.value).lastCheckedAt, now);
}

TEST_F(CloudTranscriptionValidationClientIntegrationTest, AKeyTheProviderEchoesInProseIsStoredMasked) {
    // Overwrites the key with one that has spaces around it. The reply repeats it without them and
    // with a full stop behind; the key is still masked and the full stop stays.
    store->writeCredential(" sk-test-SECRET123 ", "provider.openai.api-key");
    server.enqueue(FakeHttpReply::json(401, R"({"error":{"message":"Incorrect API key provided: sk-test-SECRET123."}})"));
    EXPECT_EQ(validate(cloudRow(), std::nullopt, std::nullopt),
              AIProviderValidationState::failed(
                  R"(ASR request failed with HTTP 401: {"error":{"message":"Incorrect API key provided: [REDACTED]."}})", now));
}

}  // namespace
}  // namespace sonatra

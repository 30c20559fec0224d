/*
 * Runs the batch transcription provider against a fake HTTP server, from the request on the wire
 * to the parsed result or the thrown error. Either a BatchTranscriptionServiceFake or a reply
 * queued on the server answers, and the tests then look at the last recorded request. The base
 * fixture covers the services that share one way of asking, and the derived fixture covers three
 * that have their own request format, URL and prompt rules. Making a provider through a fixture
 * also replaces the fixture's store, so credential reads are counted afresh for each provider.
 */
#include "runtime/SonatraTestSupport.h"

#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>
#include <sonatra/runtime/InMemorySonatraCredentialStore.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/MultipartForm.h>

#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>
#include <base/RawValues.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::CloudTranscriptionProviderAPI;
using platform::testing::run;
using testing::BatchTranscriptionServiceFake;
using testing::FakeHttpReply;
using testing::FakeHttpServer;
using testing::frameOf;

// Counts reads, so a test can tell that nothing was read.
class CountingCredentialStore final : public SonatraCredentialStore {
public:
    explicit CountingCredentialStore(std::map<std::string, std::string> values) : store_(std::move(values)) {}
    // Counts before the lookup, so a read that finds nothing is counted as well. Writes and
    // deletions are passed on without being counted.
    std::optional<std::string> readCredential(std::string_view reference) const override {
        ++reads;
        return store_.readCredential(reference);
    }
    void writeCredential(std::string_view secret, std::string_view reference) const override { store_.writeCredential(secret, reference); }
    void deleteCredential(std::string_view reference) const override { store_.deleteCredential(reference); }
    // Mutable because readCredential is const and still has to count.
    mutable int reads = 0;

private:
    InMemorySonatraCredentialStore store_;
};

class CloudBatchTranscriptionProviderIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }

    // Replaces the member store, so a check of store->reads has to come before the next call.
    // Passing no key leaves the reference out of the store, while an empty string stores an empty
    // value; the tests use both. The "conf" in the reference is the configuration ID given to the
    // provider below.
    CloudBatchTranscriptionProvider provider(CloudTranscriptionProviderAPI api, std::optional<std::string> key = "sk-test") {
        std::map<std::string, std::string> values;
        if (key) values["provider.conf.api-key"] = *key;
        store = std::make_shared<CountingCredentialStore>(values);
        // The catalogue's base URLs: the version segment is part of the base for three services.
        const bool versioned = api == CloudTranscriptionProviderAPI::openAICompatible || api == CloudTranscriptionProviderAPI::deepgramListen ||
                               api == CloudTranscriptionProviderAPI::elevenLabsScribe;
        return {"prov", server.url(versioned ? "/v1" : ""), api, "conf", "model-1", store, std::make_shared<URLSessionSonatraHTTPClient>()};
    }

    // Four samples make 8 bytes of PCM, a size that the upload check relies on. Each call builds
    // an equal request, so a test can call it again to work out what it expects.
    TranscriptionRequest request() {
        TranscriptionRequest built{{frameOf({1, 2, 3, 4})}, {}, std::nullopt, {}};
        built.languageRoute.providerLanguage = "en";
        built.languageRoute.effectivePostProcessingLanguage = "en";
        return built;
    }

    FakeHttpServer server;
    std::shared_ptr<CountingCredentialStore> store;
};

// These services can be looped over with the same expectations. Doubao, StepFun, GLM and Aliyun
// are left out because they fail or build their requests differently, and have tests of their own.
constexpr CloudTranscriptionProviderAPI singleCallAPIs[] = {
    CloudTranscriptionProviderAPI::openAICompatible, CloudTranscriptionProviderAPI::deepgramListen,
    CloudTranscriptionProviderAPI::elevenLabsScribe, CloudTranscriptionProviderAPI::cartesiaInk,
    CloudTranscriptionProviderAPI::mistralTranscriptions};

TEST_F(CloudBatchTranscriptionProviderIntegrationTest, EachServiceTranscribes) {
    for (auto api : singleCallAPIs) {
        SCOPED_TRACE(base::rawValue(api));
        // The transcript is padded with spaces so that trimming, or the lack of it, shows in the
        // result.
        BatchTranscriptionServiceFake fake(server, api, "sk-test", " hello there ");
        auto built = provider(api);
        const auto result = run(built.transcribe(request()));
        // Deepgram's transcript is taken as it stands; the other replies are trimmed.
        EXPECT_EQ(result.text, api == CloudTranscriptionProviderAPI::deepgramListen ? " hello there " : "hello there");
        // For ElevenLabs the route's "en" is expected whatever language the reply names. For the
        // others a language in the reply wins, and "en" is used only when there is none.
        EXPECT_EQ(result.effectiveLanguage, api == CloudTranscriptionProviderAPI::elevenLabsScribe ? "en" : result.language.value_or("en"));
        EXPECT_EQ(result.providerDiagnostics, request().languageRoute.diagnosticSummary());
        if (api == CloudTranscriptionProviderAPI::deepgramListen) {
            EXPECT_EQ(result.confidence, 0.98);
        }
        const auto& sent = server.requests().back();
        if (api != CloudTranscriptionProviderAPI::deepgramListen) {
            const auto parts = testing::decodeMultipart(sent);
            EXPECT_EQ(parts.back().name, "file");
            EXPECT_EQ(parts.back().fileName, "siriremote.wav");
            // The file is the last part of the form: a 44-byte WAV header and 4 samples of 2 bytes
            // each.
            EXPECT_EQ(parts.back().data.size(), 44u + 8u);
        }
    }
}

TEST_F(CloudBatchTranscriptionProviderIntegrationTest, StatusesOutsideTwoHundredsFailWithTheRedactedBody) {
    // 199 and 300 lie just outside the accepted range on either side. The empty body leaves a
    // message that ends after the colon and space. In the 401 body everything after Bearer up to
    // the next space is masked, including the dot and the digits.
    const std::pair<int, std::string> replies[] = {
        {199, ""}, {300, "moved"}, {401, "Authorization: Bearer sk-leaked.123 rejected"}};
    for (auto api : singleCallAPIs) {
        for (const auto& [status, body] : replies) {
            // Each queued reply serves one call, so it has to be queued before the provider sends.
            server.enqueue(FakeHttpReply::text(status, body));
            auto built = provider(api);
            try {
                run(built.transcribe(request()));
                // Reached only when nothing was thrown. It records the failure without stopping,
                // so the remaining services and statuses still run.
                ADD_FAILURE() << base::rawValue(api) << " " << status << " passed";
            } catch (const SonatraProviderError& error) {
                const auto expectedBody = status == 401 ? std::string("Authorization: Bearer [REDACTED] rejected") : body;
                EXPECT_EQ(error.validationFailureMessage(), "ASR request failed with HTTP " + std::to_string(status) + ": " + expectedBody);
            }
        }
    }
}

TEST_F(CloudBatchTranscriptionProviderIntegrationTest, AWrongKeyIsRefusedByTheService) {
    BatchTranscriptionServiceFake fake(server, CloudTranscriptionProviderAPI::deepgramListen, "right", "x");
    // The stored key has a space on each side and the service expects it without them. The
    // provider does not trim, so the service refuses it; the header below shows two spaces after
    // Token, one as separator and one from the key.
    auto built = provider(CloudTranscriptionProviderAPI::deepgramListen, " right ");
    EXPECT_THROW(run(built.transcribe(request())), SonatraProviderError);
    EXPECT_EQ(built.urlRequest(request()).value("Authorization"), "Token  right ");  // kept as stored
}

TEST_F(CloudBatchTranscriptionProviderIntegrationTest, FailuresBeforeAnythingIsSent) {
    for (auto api : {CloudTranscriptionProviderAPI::openAICompatible, CloudTranscriptionProviderAPI::doubaoOpenSpeech}) {
        auto built = provider(api);
        auto empty = request();
        // Empty audio has to be noticed first: the read count below stays at 0, and Doubao reports
        // emptyAudio here and not its own message, which it gives further down for a request with
        // audio.
        empty.audioFrames.clear();
        try {
            run(built.transcribe(empty));
            ADD_FAILURE();
        } catch (const SonatraError& error) {
            EXPECT_EQ(error.kind(), SonatraError::Kind::emptyAudio);
        }
        // Checked before stream is called, so the count speaks for transcribe alone.
        EXPECT_EQ(store->reads, 0);
        try {
            run(built.stream(request()));
            ADD_FAILURE();
        } catch (const SonatraError& error) {
            EXPECT_EQ(error.kind(), SonatraError::Kind::unsupportedStreaming);
        }
    }
    auto doubao = provider(CloudTranscriptionProviderAPI::doubaoOpenSpeech);
    try {
        run(doubao.transcribe(request()));
        ADD_FAILURE();
    } catch (const SonatraProviderError& error) {
        EXPECT_EQ(error.validationFailureMessage(), "Doubao batch transcription is not wired yet.");
    }
    // A key that is absent and one that is stored empty end in the same missingCredential error.
    for (std::optional<std::string> key : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        auto built = provider(CloudTranscriptionProviderAPI::mistralTranscriptions, key);
        try {
            run(built.transcribe(request()));
            ADD_FAILURE();
        } catch (const SonatraProviderError& error) {
            EXPECT_EQ(error.kind(), SonatraProviderError::Kind::missingCredential);
        }
    }
    // Holds for the whole test: none of the failures above, with or without audio, reached the
    // server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudBatchTranscriptionProviderIntegrationTest, OpenAICompatibleProviderForwardsAndRefusesStreaming) {
    BatchTranscriptionServiceFake fake(server, CloudTranscriptionProviderAPI::openAICompatible, "sk-test", "hi");
    // Hides the fixture's store of the same name, so this test uses a plain store and counts no
    // reads.
    auto store = std::make_shared<InMemorySonatraCredentialStore>(std::map<std::string, std::string>{{"provider.conf.api-key", "sk-test"}});
    // This class is given no API value, yet it has to send the OpenAI-compatible form that the
    // fake expects, with the model from its own constructor and not the fixture's "model-1".
    OpenAICompatibleBatchTranscriptionProvider openAI("oa", server.url("/v1"), "conf", "whisper-1", store,
                                                      std::make_shared<URLSessionSonatraHTTPClient>());
    EXPECT_EQ(openAI.id(), "oa");
    EXPECT_EQ(run(openAI.transcribe(request())).text, "hi");
    EXPECT_EQ(testing::formField(testing::decodeMultipart(server.requests().back()), "model"), "whisper-1");
    EXPECT_THROW(run(openAI.stream(request())), SonatraError);
}

class SpecialReplyFlowIntegrationTest : public CloudBatchTranscriptionProviderIntegrationTest {
protected:
    // Differs from provider() in the URL, which uses the fake's own path for the service in place
    // of a version segment, and in letting the test choose the model. It replaces the store in the
    // same way.
    CloudBatchTranscriptionProvider flow(CloudTranscriptionProviderAPI api, std::string model = "model-1") {
        store = std::make_shared<CountingCredentialStore>(std::map<std::string, std::string>{{"provider.conf.api-key", "sk-test"}});
        return {"prov", server.url(BatchTranscriptionServiceFake::path(api)), api, "conf", model, store,
                std::make_shared<URLSessionSonatraHTTPClient>()};
    }
    // Reads the most recent request, so at least one must have been recorded before the call.
    base::Json sentJSON() { return base::parseJsonDocument(server.requests().back().bodyText()); }
};

TEST_F(SpecialReplyFlowIntegrationTest, EachFlowTranscribesInOneRequest) {
    using V = keelbase::TranscriptionProviderOptionValue;
    // Encodes the same samples separately, to have the bytes that should arrive at the service.
    const auto wav = AudioWAVEncoder::encodePCM16(request().audioFrames);
    for (auto api : {CloudTranscriptionProviderAPI::stepFunSSE, CloudTranscriptionProviderAPI::glmTranscriptions,
                     CloudTranscriptionProviderAPI::aliyunBailian}) {
        SCOPED_TRACE(base::rawValue(api));
        BatchTranscriptionServiceFake fake(server, api, "sk-test", "hello there");
        auto built = flow(api);
        EXPECT_EQ(run(built.transcribe(request())).text, "hello there");
        const auto& sent = server.requests().back();
        if (api == CloudTranscriptionProviderAPI::stepFunSSE) {
            const auto audio = sentJSON()["audio"];
            // StepFun gets bare PCM, that is the WAV without its 44-byte header.
            EXPECT_EQ(base::base64Decode(audio["data"].get<std::string>()), base::Bytes(wav.begin() + 44, wav.end()));
            EXPECT_EQ(audio["input"]["transcription"], (base::Json{{"model", "model-1"}, {"language", "en"}, {"enable_itn", true}}));
        } else if (api == CloudTranscriptionProviderAPI::aliyunBailian) {
            // Aliyun gets the complete WAV, header included, as a data URI. The prefix is cut off
            // by its length before decoding, so a different prefix would make the comparison fail.
            const auto uri = sentJSON()["messages"][0]["content"][0]["input_audio"]["data"].get<std::string>();
            EXPECT_EQ(base::base64Decode(uri.substr(std::string("data:audio/wav;base64,").size())), wav);
        } else {
            // With neither an option nor a hint, the form has no prompt field at all, which is not
            // the same as an empty one.
            EXPECT_EQ(testing::formField(testing::decodeMultipart(sent), "prompt"), std::nullopt);
        }
    }

    // The prompt option wins over the hint for both services. StepFun trims it (" terms " arrives
    // as "terms"), sends it only for the stepaudio-2-asr-pro model, whose name is matched in any
    // case, and leaves out an empty one. GLM passes an empty hint on as an empty field.
    struct PromptCase {
        CloudTranscriptionProviderAPI api;
        std::string model;
        TranscriptionProviderOptions options;
        std::optional<std::string> hint;
        std::optional<std::string> prompt;  // what is sent
    } prompts[] = {
        {CloudTranscriptionProviderAPI::stepFunSSE, "StepAudio-2-ASR-Pro", {{"prompt", V::string(" terms ")}}, "hint", "terms"},
        {CloudTranscriptionProviderAPI::stepFunSSE, "stepaudio-2-asr-pro", {}, "", std::nullopt},
        {CloudTranscriptionProviderAPI::stepFunSSE, "step-asr", {{"prompt", V::string("terms")}}, std::nullopt, std::nullopt},
        {CloudTranscriptionProviderAPI::glmTranscriptions, "glm-asr", {{"prompt", V::string("option")}}, "hint", "option"},
        {CloudTranscriptionProviderAPI::glmTranscriptions, "glm-asr", {}, "", ""},
    };
    for (const auto& c : prompts) {
        BatchTranscriptionServiceFake fake(server, c.api, "sk-test", "x");
        auto built = flow(c.api, c.model);
        auto transcription = request();
        // Without a language on the route StepFun is sent "zh", which is checked below.
        transcription.languageRoute.providerLanguage.reset();
        transcription.providerOptions = c.options;
        transcription.promptHint = c.hint;
        run(built.transcribe(transcription));
        if (c.api == CloudTranscriptionProviderAPI::stepFunSSE) {
            const auto sentTranscription = sentJSON()["audio"]["input"]["transcription"];
            EXPECT_EQ(sentTranscription["language"], "zh");
            // The prompt is read only if the key exists. That keeps an absent prompt (nullopt)
            // apart from an empty one.
            EXPECT_EQ(sentTranscription.contains("prompt") ? std::optional(sentTranscription["prompt"].get<std::string>()) : std::nullopt,
                      c.prompt)
                << c.model;
        } else {
            EXPECT_EQ(testing::formField(testing::decodeMultipart(server.requests().back()), "prompt"), c.prompt);
        }
    }
}

TEST_F(SpecialReplyFlowIntegrationTest, FailuresCarryTheirLabelAndTheRedactedReply) {
    const std::pair<CloudTranscriptionProviderAPI, std::string> labels[] = {
        {CloudTranscriptionProviderAPI::stepFunSSE, "StepFun request failed with HTTP 401: "},
        {CloudTranscriptionProviderAPI::glmTranscriptions, "GLM request failed with HTTP 401: "},
        {CloudTranscriptionProviderAPI::aliyunBailian, "Aliyun ASR failed with HTTP 401: "},
    };
    for (const auto& [api, label] : labels) {
        // The stored key is sk-test, so sk-9 cannot be masked by comparing it with that key. It
        // has to be recognised by its form in the sentence and in the api_key field, while the
        // JSON around it stays intact.
        server.enqueue(FakeHttpReply::json(401, R"({"error":"bad token sk-9","api_key":"sk-9"})"));
        auto built = flow(api);
        try {
            run(built.transcribe(request()));
            ADD_FAILURE();
        } catch (const SonatraProviderError& error) {
            EXPECT_EQ(error.validationFailureMessage(), label + R"({"error":"bad token [REDACTED]","api_key":"[REDACTED]"})");
        }
    }
}

TEST(CloudBatchCredentialTest, OtherFieldsFallBackToTheirKeyReference) {
    // "app-id" is found directly under its own reference. "secret" has no entry of that name, so
    // the lookup goes on to provider.c.secret.api-key and finds S.
    auto store = std::make_shared<InMemorySonatraCredentialStore>(
        std::map<std::string, std::string>{{"provider.c.app-id", "A"}, {"provider.c.secret.api-key", "S"}, {"provider.c.empty", ""}});
    CloudBatchTranscriptionProvider provider("p", *base::URL::parse("https://x.example"), CloudTranscriptionProviderAPI::openAICompatible,
                                             "c", "m", store, std::make_shared<URLSessionSonatraHTTPClient>());
    EXPECT_EQ(provider.credential("app-id"), "A");
    EXPECT_EQ(provider.credential("secret"), "S");
    // A stored empty value counts as missing, just like the api-key reference below, which has no
    // entry.
    EXPECT_THROW(provider.credential("empty"), SonatraProviderError);
    EXPECT_THROW(provider.credential("api-key"), SonatraProviderError);
    // A response made from a URL alone has no HTTP status to judge, and assertSuccess lets it
    // pass.
    EXPECT_NO_THROW(CloudBatchTranscriptionProvider::assertSuccess(URLResponse{*base::URL::parse("file:///x")}, {}, "ASR request"));
}

}  // namespace
}  // namespace sonatra

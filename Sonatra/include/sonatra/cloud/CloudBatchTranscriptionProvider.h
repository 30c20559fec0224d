#pragma once

#include <sonatra/cloud/CloudTranscriptionResponseParser.h>
#include <sonatra/cloud/DeepgramBatchTranscriptionRequestBuilder.h>
#include <sonatra/cloud/OpenAICompatibleBatchTranscriptionRequestBuilder.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraHTTPClient.h>
#include <sonatra/runtime/TranscriptionProvider.h>

#include <keelbase/catalogue/CloudTranscriptionProviderAPI.h>

#include <base/URL.h>

#include <memory>
#include <optional>
#include <string>

namespace sonatra {

// The batch recogniser of every cloud speech service: sends the whole recording in the batch
// protocol the catalogue names and reads the reply. The credential is read on every request.
// Copies share the store and the client; no state of its own.
class CloudBatchTranscriptionProvider final : public TranscriptionProvider {
public:
    CloudBatchTranscriptionProvider(std::string id, base::URL baseURL, keelbase::CloudTranscriptionProviderAPI api,
                                    std::string configurationID, std::string modelID,
                                    std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                    std::shared_ptr<SonatraHTTPClient> httpClient,
                                    CloudTranscriptionResponseParser responseParser = {});

    std::string id() const override { return id_; }
    // No frames: SonatraError::emptyAudio before anything is read or sent. The result carries
    // the request's language route.
    QCoro::Task<TranscriptionResult> transcribe(TranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> stream(TranscriptionRequest request,
                                                                          base::CancellationToken token = {}) override;

    // The one request of the single-call APIs (OpenAI-compatible, Deepgram, ElevenLabs,
    // Cartesia, Mistral).
    URLRequest urlRequest(const TranscriptionRequest& request) const;
    // "provider.<configuration>.api-key" for "api-key"; other fields under their own id, then
    // that id + ".api-key". Missing or empty: missingCredential.
    std::string credential(const std::string& fieldID) const;
    // Statuses outside 200-299 throw "<prefix> failed with HTTP <status>: <redacted body>";
    // a response without a status passes.
    static void assertSuccess(const URLResponse& response, const base::Bytes& data, const std::string& prefix);
    // A text option, trimmed, when it is not blank.
    static std::optional<std::string> optionString(const std::string& key, const TranscriptionRequest& request);
    // StepFun's body: the 16 kHz PCM16 samples in base64 under "audio.data", then the input settings.
    static std::string stepFunRequestBody(const base::Bytes& samples, const base::Json& transcription);

private:
    URLRequest elevenLabsRequest(const TranscriptionRequest& request) const;
    URLRequest cartesiaRequest(const TranscriptionRequest& request) const;
    URLRequest mistralRequest(const TranscriptionRequest& request) const;
    // The flow of the provider's API, not yet in the request's language route; throws for an API
    // without a batch flow.
    QCoro::Task<TranscriptionResult> transcribeByAPI(const TranscriptionRequest& request, base::CancellationToken token) const;
    QCoro::Task<TranscriptionResult> transcribeSingleCall(const TranscriptionRequest& request, base::CancellationToken token) const;
    // Upload, create, then poll every 0.5 s (at most 120 polls) on the shared scheduler.
    QCoro::Task<TranscriptionResult> transcribeAssemblyAI(const TranscriptionRequest& request, base::CancellationToken token) const;
    QCoro::Task<TranscriptionResult> transcribeSoniox(const TranscriptionRequest& request, base::CancellationToken token) const;
    // One request each, to the base URL as the complete endpoint.
    QCoro::Task<TranscriptionResult> transcribeStepFunSSE(const TranscriptionRequest& request, base::CancellationToken token) const;
    QCoro::Task<TranscriptionResult> transcribeGLM(const TranscriptionRequest& request, base::CancellationToken token) const;
    QCoro::Task<TranscriptionResult> transcribeAliyunCompatible(const TranscriptionRequest& request, base::CancellationToken token) const;

    std::string id_;
    base::URL baseURL_;
    keelbase::CloudTranscriptionProviderAPI api_;
    std::string configurationID_;
    std::string modelID_;
    std::shared_ptr<const SonatraCredentialStore> credentialStore_;
    OpenAICompatibleBatchTranscriptionRequestBuilder openAIRequestBuilder_;
    DeepgramBatchTranscriptionRequestBuilder deepgramRequestBuilder_;
    std::shared_ptr<SonatraHTTPClient> httpClient_;
    CloudTranscriptionResponseParser responseParser_;
};

// The OpenAI-compatible batch API alone.
class OpenAICompatibleBatchTranscriptionProvider final : public TranscriptionProvider {
public:
    OpenAICompatibleBatchTranscriptionProvider(std::string id, base::URL baseURL, std::string configurationID, std::string modelID,
                                               std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                               std::shared_ptr<SonatraHTTPClient> httpClient,
                                               CloudTranscriptionResponseParser responseParser = {});

    std::string id() const override { return provider_.id(); }
    QCoro::Task<TranscriptionResult> transcribe(TranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> stream(TranscriptionRequest request,
                                                                          base::CancellationToken token = {}) override;

private:
    CloudBatchTranscriptionProvider provider_;
};

}  // namespace sonatra

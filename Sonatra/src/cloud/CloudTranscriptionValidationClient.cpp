#include <sonatra/cloud/CloudTranscriptionValidationClient.h>

#include <sonatra/audio/AudioWAVEncoder.h>
#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/Text.h>

namespace sonatra {

QCoro::Task<keelbase::AIProviderValidationState> CloudTranscriptionValidationClient::validate(
    keelbase::TranscriptionProviderDescriptor provider, std::optional<std::string> configurationID, std::optional<std::string> modelID,
    base::Date now, base::CancellationToken token) const {
    using State = keelbase::AIProviderValidationState;
    const auto* cloud = provider.backend.cloudProvider();
    if (!cloud) co_return State::ready(now);
    if (!cloud->baseURL) co_return State::failed("Missing transcription provider base URL.", now);
    const auto model = modelID && !base::isBlank(*modelID) ? *modelID : cloud->defaultBatchModel;
    CloudBatchTranscriptionProvider batch(provider.id, *cloud->baseURL, cloud->batchAPI, configurationID.value_or(provider.id), model,
                                          credentialStore_, httpClient_);
    TranscriptionRequest silence{{AudioWAVEncoder::silentPCMFrame(16000, 80)}, ResolvedASRLanguageRoute::unspecified(), std::nullopt, {}};
    std::string message;
    try {
        auto transcribing = batch.transcribe(std::move(silence), token);
        co_await std::move(transcribing);
        co_return State::ready(now);
    } catch (const SonatraProviderError& error) {
        message = error.validationFailureMessage();
    } catch (const std::exception& error) {
        message = error.what();
    }
    co_return State::failed(SecretRedactor::redact(message), now);
}

}  // namespace sonatra

/*
 * Turns recorded frames into text through the provider selected in the settings, and flags an
 * on-device model that is not loaded yet. The provider's registry row picks the path: a local
 * model runs on the engine store, while a cloud row first has to pass the privacy switch, then
 * needs a base URL and its credentials. A cloud request streams when the caller allows it and a
 * streaming provider is offered, with the batch provider as its fallback; otherwise the batch
 * provider works alone. An unknown provider, a closed switch or a missing base URL ends the task
 * with an exception.
 */
#include "dashboard/processing/DashboardRequestProcessing.h"

#include <mirelunefeature/dashboard/VoiceRequestState.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>
#include <sonatra/engines/local/LocalEngineTranscriptionProvider.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/realtime/RealtimeFallbackTranscriptionProvider.h>
#include <sonatra/runtime/ASRLanguageRoutingResolver.h>
#include <mirelunefeature/settings/ProviderCredentials.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/runtime/TranscriptionProviderRegistry.h>
#include <sonatra/transport/SonatraHTTPClient.h>

#include <base/Localizer.h>

namespace mirelunefeature {

QCoro::Task<sonatra::TranscriptionResult> DashboardRequestProcessing::transcribeSonatraFrames(dashboard::Frames frames, bool allowsRealtime,
                                                                                             base::CancellationToken token) {
    const keelbase::SonatraSettings settings = state_.sonatraSettings();
    const auto row = sonatra::TranscriptionProviderRegistry::descriptor(settings.selectedTranscriptionProviderID);
    if (!row) throw sonatra::SonatraError::missingTranscriptionProvider();
    const keelbase::ASRLanguageSelection& languages = settings.configuration(*row).languageSelection;

    // A row without a local model is taken to be a cloud one further down, where its cloud
    // descriptor is dereferenced without a check.
    if (const auto* localModel = row->backend.localModel()) {
        sonatra::LocalEngineTranscriptionProvider provider(row->id, *localModel, seams_.engineStore());
        sonatra::TranscriptionRequest request{
            std::move(frames),
            sonatra::ASRLanguageRoutingResolver::resolve(languages, *row, keelbase::ASRTranscriptionTransport::batch, localModel->id),
            std::nullopt, settings.resolvedProviderOptions(*row)};
        auto transcribing = provider.transcribe(std::move(request), token);
        // Awaited here rather than handed back as a task, since the provider lives in this
        // coroutine's frame and has to last until the transcription ends.
        co_return co_await std::move(transcribing);
    }

    const keelbase::CloudTranscriptionProviderDescriptor& cloud = *row->backend.cloudProvider();
    // Stands after the on-device path, which the switch does not restrict, and before the
    // credentials are read, so a refused request asks for no keys.
    if (!mirelunestorage::AppPrivacySettings::allowsRemoteASR(*seams_.defaults)) {
        throw sonatra::SonatraError::privacyRestricted(base::Localizer::string("MireluneFeature", "Dashboard.RemoteASRDisabledByPrivacyError"));
    }
    const auto baseURL = settings.resolvedBatchBaseURL(*row);
    if (!baseURL) throw sonatra::SonatraProviderError::missingBaseURL();
    const std::optional<std::string> batchModelID = settings.resolvedBatchModelID(*row);
    auto reading = seams_.readCredentials(bridge::transcriptionProviderRequestReferences(*row));
    std::shared_ptr<const sonatra::SonatraCredentialStore> credentials = co_await std::move(reading);
    // Shared, because the streaming path hands the same provider on as its fallback. Without a
    // resolved batch model it uses the descriptor's default one, while the language routing below
    // receives the empty optional as it is.
    auto batch = std::make_shared<sonatra::CloudBatchTranscriptionProvider>(
        row->id, *baseURL, cloud.batchAPI, row->id, batchModelID.value_or(cloud.defaultBatchModel), credentials, seams_.httpClient());
    const auto options = settings.resolvedProviderOptions(*row);
    if (allowsRealtime) {
        // The frames are moved only inside this branch, so when the seam is missing or returns
        // null they are still there for the batch request.
        if (auto realtime = seams_.makeRealtimeProvider ? seams_.makeRealtimeProvider(*row, settings, credentials) : nullptr) {
            sonatra::TranscriptionRequest request{
                std::move(frames),
                sonatra::ASRLanguageRoutingResolver::resolve(languages, *row, keelbase::ASRTranscriptionTransport::realtime,
                                                             settings.resolvedRealtimeModelID(*row)),
                std::nullopt, options};
            sonatra::RealtimeFallbackTranscriptionProvider provider(row->id, std::move(realtime), batch, true);
            auto transcribing = provider.transcribe(std::move(request), token);
            co_return co_await std::move(transcribing);
        }
    }
    sonatra::TranscriptionRequest request{
        std::move(frames),
        sonatra::ASRLanguageRoutingResolver::resolve(languages, *row, keelbase::ASRTranscriptionTransport::batch, batchModelID), std::nullopt,
        options};
    auto transcribing = batch->transcribe(std::move(request), token);
    co_return co_await std::move(transcribing);
}

// Does not wait for the model: it raises the flag and redraws the panel. A cloud row returns
// before the engine store is asked for, so the store is not created on its account.
void DashboardRequestProcessing::awaitLocalModelInitializationIfNeeded(const std::string& providerID) {
    const auto row = sonatra::TranscriptionProviderRegistry::descriptor(providerID);
    if (!row || !row->backend.localModel()) return;
    if (seams_.engineStore()->isLoaded(row->backend.localModel()->id)) return;
    state_.set_isLocalModelInitializing(true);
    syncVoiceCaptureOverlay();
}

}  // namespace mirelunefeature

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/cloud/CloudBatchTranscriptionProvider.h>
#include <sonatra/engines/local/LocalEngineTranscriptionProvider.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/realtime/RealtimeFallbackTranscriptionProvider.h>
#include <sonatra/runtime/ASRLanguageRoutingResolver.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/runtime/TranscriptionProviderRegistry.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <base/Localizer.h>

namespace mirelunefeature {

const std::shared_ptr<sonatra::SonatraHTTPClient>& MireluneDashboardModel::sonatraHTTPClient() {
    if (!sonatraHTTPClient_) sonatraHTTPClient_ = environment_.httpClient ? environment_.httpClient : std::make_shared<sonatra::URLSessionSonatraHTTPClient>();
    return sonatraHTTPClient_;
}

QCoro::Task<sonatra::TranscriptionResult> MireluneDashboardModel::transcribeSonatraFrames(dashboard::Frames frames, bool allowsRealtime,
                                                                                         base::CancellationToken token) {
    const keelbase::SonatraSettings settings = sonatraSettings();
    const auto row = sonatra::TranscriptionProviderRegistry::descriptor(settings.selectedTranscriptionProviderID);
    if (!row) throw sonatra::SonatraError::missingTranscriptionProvider();
    const keelbase::ASRLanguageSelection& languages = settings.configuration(*row).languageSelection;

    if (const auto* localModel = row->backend.localModel()) {
        sonatra::LocalEngineTranscriptionProvider provider(row->id, *localModel, localTranscriptionEngineStore());
        sonatra::TranscriptionRequest request{
            std::move(frames),
            sonatra::ASRLanguageRoutingResolver::resolve(languages, *row, keelbase::ASRTranscriptionTransport::batch, localModel->id),
            std::nullopt, settings.resolvedProviderOptions(*row)};
        co_return co_await provider.transcribe(std::move(request), token);
    }

    const keelbase::CloudTranscriptionProviderDescriptor& cloud = *row->backend.cloudProvider();
    if (!mirelunestorage::AppPrivacySettings::allowsRemoteASR(defaults_)) {
        throw sonatra::SonatraError::privacyRestricted(base::Localizer::string("MireluneFeature", "Dashboard.RemoteASRDisabledByPrivacyError"));
    }
    const auto baseURL = settings.resolvedBatchBaseURL(*row);
    if (!baseURL) throw sonatra::SonatraProviderError::missingBaseURL();
    const std::optional<std::string> batchModelID = settings.resolvedBatchModelID(*row);
    // The store lives as long as the dashboard, which outlives every request it starts.
    const std::shared_ptr<const sonatra::SonatraCredentialStore> credentials(std::shared_ptr<void>{}, sonatraCredentialStore_.get());
    auto batch = std::make_shared<sonatra::CloudBatchTranscriptionProvider>(
        row->id, *baseURL, cloud.batchAPI, row->id, batchModelID.value_or(cloud.defaultBatchModel), credentials, sonatraHTTPClient());
    const auto options = settings.resolvedProviderOptions(*row);
    if (allowsRealtime) {
        if (auto realtime = makeRealtimeTranscriptionProvider(*row, settings)) {
            sonatra::TranscriptionRequest request{
                std::move(frames),
                sonatra::ASRLanguageRoutingResolver::resolve(languages, *row, keelbase::ASRTranscriptionTransport::realtime,
                                                             settings.resolvedRealtimeModelID(*row)),
                std::nullopt, options};
            sonatra::RealtimeFallbackTranscriptionProvider provider(row->id, std::move(realtime), batch, true);
            co_return co_await provider.transcribe(std::move(request), token);
        }
    }
    sonatra::TranscriptionRequest request{
        std::move(frames),
        sonatra::ASRLanguageRoutingResolver::resolve(languages, *row, keelbase::ASRTranscriptionTransport::batch, batchModelID), std::nullopt,
        options};
    co_return co_await batch->transcribe(std::move(request), token);
}

void MireluneDashboardModel::awaitLocalModelInitializationIfNeeded(const std::string& providerID) {
    const auto row = sonatra::TranscriptionProviderRegistry::descriptor(providerID);
    if (!row || !row->backend.localModel()) return;
    if (localTranscriptionEngineStore()->isLoaded(row->backend.localModel()->id)) return;
    set_isLocalModelInitializing(true);
    if (voiceOverlaySync_) voiceOverlaySync_->syncVoiceCaptureOverlay(3.0);
}

}  // namespace mirelunefeature

#include "bridge/DashboardProviderCredentials.h"

#include <mirelunefeature/bridge/ProviderCredentials.h>
#include <mirelunefeature/bridge/SecretMasking.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <sonatra/cloud/CloudTranscriptionValidationClient.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/Text.h>
#include <platform/Scheduler.h>

#include <algorithm>

namespace mirelunefeature {

DashboardProviderCredentials::DashboardProviderCredentials(MireluneDashboardModel& dashboard, Seams seams)
    : dashboard_(dashboard), seams_(std::move(seams)) {}

void DashboardProviderCredentials::setTranscriptionProviderValidationState(const std::string& providerID, keelbase::AIProviderValidationState state) {
    keelbase::SonatraSettings settings = dashboard_.sonatraSettings();
    settings.transcriptionProviderValidationStates[providerID] = std::move(state);
    dashboard_.set_sonatraSettings(std::move(settings));
}

QCoro::Task<bool> DashboardProviderCredentials::storeTrimmed(std::string value, std::string reference) const {
    return keychain_.run<bool>([store = seams_.store, value = std::move(value), reference = std::move(reference)] {
        return bridge::storeTrimmedCredential(*store, value, reference);
    });
}

QCoro::Task<void> DashboardProviderCredentials::saveTranscriptionProviderCredential(std::string value, std::string providerID, std::string suffix) {
    std::vector<std::string> references = bridge::transcriptionProviderCredentialReferences(providerID, suffix);
    QCoro::Task<void> saving = keychain_.run<void>([store = seams_.store, value = std::move(value), references = std::move(references)] {
        const bool written = bridge::storeTrimmedCredential(*store, value, references.front());
        if (references.size() < 2) return;
        if (written) {
            try {
                store->deleteCredential(references[1]);
            } catch (const std::exception&) {
                // The new value is in place; an older copy that stays is only read after it.
            }
        } else {
            store->deleteCredential(references[1]);
        }
    });
    co_await std::move(saving);
}

QCoro::Task<void> DashboardProviderCredentials::deleteTranscriptionProviderCredential(std::string providerID, std::string suffix) {
    auto savingTranscriptionProviderCredential = saveTranscriptionProviderCredential("", std::move(providerID), std::move(suffix));
    co_await std::move(savingTranscriptionProviderCredential);
}

QCoro::Task<void> DashboardProviderCredentials::saveTranscriptionProviderAPIKey(std::string key, std::string providerID) {
    const bool present = !base::trimmed(key).empty();
    const base::LivenessWatch alive = liveness_.watch();
    auto savingTranscriptionProviderCredential = saveTranscriptionProviderCredential(std::move(key), providerID, std::string(bridge::apiKeySuffix));
    co_await std::move(savingTranscriptionProviderCredential);
    if (!alive) co_return;
    setTranscriptionProviderValidationState(providerID, present ? keelbase::AIProviderValidationState::notValidated()
                                                                : keelbase::AIProviderValidationState::notConfigured());
    dashboard_.appendLiveEventLines({(present ? "Saved " : "Removed ") + providerID + " transcription API key"});
}

QCoro::Task<void> DashboardProviderCredentials::deleteTranscriptionProviderAPIKey(std::string providerID) {
    auto savingTranscriptionProviderAPIKey = saveTranscriptionProviderAPIKey("", std::move(providerID));
    co_await std::move(savingTranscriptionProviderAPIKey);
}

std::optional<std::string> DashboardProviderCredentials::storedTranscriptionProviderCredential(const std::string& providerID,
                                                                                               const std::string& suffix) const {
    for (const std::string& reference : bridge::transcriptionProviderCredentialReferences(providerID, suffix)) {
        const std::optional<std::string> value = bridge::readCredentialQuietly(*seams_.store, reference);
        if (!value) continue;
        std::string trimmed = base::trimmed(*value);
        if (!trimmed.empty()) return trimmed;
    }
    return std::nullopt;
}

bool DashboardProviderCredentials::hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const {
    return storedTranscriptionProviderCredential(providerID, suffix).has_value();
}

QCoro::Task<void> DashboardProviderCredentials::validateTranscriptionProvider(std::string providerID) {
    const auto& catalogue = keelbase::SonatraDefaults::transcriptionProviders();
    const auto row = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& entry) { return entry.id == providerID; });
    if (row == catalogue.end()) throw sonatra::SonatraProviderError::unsupportedProvider(sonatra::SecretRedactor::redact(providerID));
    keelbase::TranscriptionProviderDescriptor descriptor = *row;
    // The check goes where the requests go: to the endpoint the user set, else the catalogue's.
    if (auto* cloud = std::get_if<keelbase::CloudTranscriptionProviderDescriptor>(&descriptor.backend.value))
        cloud->baseURL = dashboard_.sonatraSettings().resolvedBatchBaseURL(descriptor);

    setTranscriptionProviderValidationState(providerID, keelbase::AIProviderValidationState::validating());
    const sonatra::CloudTranscriptionValidationClient client(seams_.store, dashboard_.sonatraHTTPClient());
    const std::optional<std::string> modelID = dashboard_.sonatraSettings().resolvedBatchModelID(descriptor);
    const base::LivenessWatch alive = liveness_.watch();
    auto validating = client.validate(descriptor, providerID, modelID, seams_.scheduler->now());
    const keelbase::AIProviderValidationState state = co_await std::move(validating);
    if (!alive) co_return;
    setTranscriptionProviderValidationState(providerID, bridge::maskedValidationState(state));
    if (state.is<keelbase::AIProviderValidationState::Failed>()) throw sonatra::SonatraProviderError::invalidResponse();
}

}  // namespace mirelunefeature

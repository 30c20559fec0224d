#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardProviderCredentials.h"

namespace mirelunefeature {

QCoro::Task<void> MireluneDashboardModel::saveTranscriptionProviderAPIKey(std::string key, std::string providerID) {
    return providerCredentials_->saveTranscriptionProviderAPIKey(std::move(key), std::move(providerID));
}
QCoro::Task<void> MireluneDashboardModel::deleteTranscriptionProviderAPIKey(std::string providerID) {
    return providerCredentials_->deleteTranscriptionProviderAPIKey(std::move(providerID));
}
QCoro::Task<void> MireluneDashboardModel::saveTranscriptionProviderCredential(std::string value, std::string providerID, std::string suffix) {
    return providerCredentials_->saveTranscriptionProviderCredential(std::move(value), std::move(providerID), std::move(suffix));
}
QCoro::Task<void> MireluneDashboardModel::deleteTranscriptionProviderCredential(std::string providerID, std::string suffix) {
    return providerCredentials_->deleteTranscriptionProviderCredential(std::move(providerID), std::move(suffix));
}
bool MireluneDashboardModel::hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const {
    return providerCredentials_->hasStoredTranscriptionProviderCredential(providerID, suffix);
}
std::optional<std::string> MireluneDashboardModel::storedTranscriptionProviderCredential(const std::string& providerID,
                                                                                         const std::string& suffix) const {
    return providerCredentials_->storedTranscriptionProviderCredential(providerID, suffix);
}
sonatrasettings::StoredCredentialState MireluneDashboardModel::transcriptionProviderCredentialState(const std::string& providerID,
                                                                                                   const std::string& suffix) const {
    return providerCredentials_->transcriptionProviderCredentialState(providerID, suffix);
}
QCoro::Task<void> MireluneDashboardModel::validateTranscriptionProvider(std::string providerID) {
    return providerCredentials_->validateTranscriptionProvider(std::move(providerID));
}

bool MireluneDashboardModel::hasStoredAIProviderAPIKey(const std::string& configurationID) const {
    return providerCredentials_->hasStoredAIProviderAPIKey(configurationID);
}
std::optional<std::string> MireluneDashboardModel::storedAIProviderAPIKey(const std::string& configurationID) const {
    return providerCredentials_->storedAIProviderAPIKey(configurationID);
}
sonatrasettings::StoredCredentialState MireluneDashboardModel::aiProviderAPIKeyState(const std::string& configurationID) const {
    return providerCredentials_->aiProviderAPIKeyState(configurationID);
}
QCoro::Task<void> MireluneDashboardModel::saveAIProviderAPIKey(std::string key, std::string configurationID) {
    return providerCredentials_->saveAIProviderAPIKey(std::move(key), std::move(configurationID));
}
QCoro::Task<void> MireluneDashboardModel::deleteAIProviderAPIKey(std::string configurationID) {
    return providerCredentials_->deleteAIProviderAPIKey(std::move(configurationID));
}
QCoro::Task<std::string> MireluneDashboardModel::saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID,
                                                                                  std::string headerID) {
    return providerCredentials_->saveAIProviderCustomHeaderSecret(std::move(value), std::move(configurationID), std::move(headerID));
}
QCoro::Task<void> MireluneDashboardModel::deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID) {
    return providerCredentials_->deleteAIProviderCustomHeaderSecret(std::move(configurationID), std::move(headerID));
}
QCoro::Task<void> MireluneDashboardModel::refreshAIProviderModelsOfProvider(std::string providerID) {
    return providerCredentials_->refreshAIProviderModelsOfProvider(std::move(providerID));
}
QCoro::Task<void> MireluneDashboardModel::refreshAIProviderModels(std::string configurationID) {
    return providerCredentials_->refreshAIProviderModels(std::move(configurationID));
}
QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> MireluneDashboardModel::debugAIProviderModelDiscovery(std::string configurationID) {
    return providerCredentials_->debugAIProviderModelDiscovery(std::move(configurationID));
}
QCoro::Task<void> MireluneDashboardModel::validateAIProviderOfProvider(std::string providerID) {
    return providerCredentials_->validateAIProviderOfProvider(std::move(providerID));
}
QCoro::Task<void> MireluneDashboardModel::validateAIProvider(std::string configurationID) {
    return providerCredentials_->validateAIProvider(std::move(configurationID));
}
QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> MireluneDashboardModel::readRequestCredentials(
    std::vector<std::string> references) {
    return providerCredentials_->requestCredentials(std::move(references));
}

}  // namespace mirelunefeature

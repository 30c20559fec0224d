#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardLocalModels.h"

#include <sonatra/engines/packages/EnginePackages.h>

namespace mirelunefeature {

void MireluneDashboardModel::refreshLocalTranscriptionModelStates() { localModels_->refreshLocalTranscriptionModelStates(); }
QCoro::Task<void> MireluneDashboardModel::deleteLocalTranscriptionModel(std::string modelID) {
    return localModels_->deleteLocalTranscriptionModel(std::move(modelID));
}
QCoro::Task<void> MireluneDashboardModel::installLocalTranscriptionModel(std::string modelID) {
    return localModels_->installLocalTranscriptionModel(std::move(modelID));
}
void MireluneDashboardModel::cancelLocalTranscriptionModelInstall(const std::string& modelID) { localModels_->cancelLocalTranscriptionModelInstall(modelID); }
QCoro::Task<void> MireluneDashboardModel::loadLocalTranscriptionModelIntoMemory(std::string modelID) {
    return localModels_->loadLocalTranscriptionModelIntoMemory(std::move(modelID));
}
QCoro::Task<void> MireluneDashboardModel::unloadLocalModels() { return localModels_->unloadLocalModels(); }
QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> MireluneDashboardModel::localTranscriptionModelMemoryAssessment(std::string modelID) {
    return localModels_->localTranscriptionModelMemoryAssessment(std::move(modelID));
}

bool MireluneDashboardModel::isVoiceFocusAvailable() const {
    return environment_.cantorelPackage || sonatra::EnginePackages::process().cantorel;
}

QCoro::Task<keelbase::VoiceFocusModelStatus> MireluneDashboardModel::voiceFocusModelStatus() {
    co_return sonatraSettings().voiceFocusEnabled ? keelbase::VoiceFocusModelStatus::ready() : keelbase::VoiceFocusModelStatus::disabled();
}

QCoro::Task<keelbase::VADModelStatus> MireluneDashboardModel::vadModelStatus() {
    co_return sonatraSettings().voiceActivityDetectionGatingEnabled ? keelbase::VADModelStatus::ready() : keelbase::VADModelStatus::disabled();
}

}  // namespace mirelunefeature

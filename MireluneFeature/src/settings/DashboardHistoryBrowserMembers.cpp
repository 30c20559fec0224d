#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardHistoryBrowser.h"

namespace mirelunefeature {

void MireluneDashboardModel::refreshVoiceOperationHistoryEntries() { historyBrowser_->refreshVoiceOperationHistoryEntries(); }
void MireluneDashboardModel::loadMoreVoiceOperationHistoryEntries() { historyBrowser_->loadMoreVoiceOperationHistoryEntries(); }
void MireluneDashboardModel::deleteVoiceOperationHistoryEntry(const base::UUID& id) { historyBrowser_->deleteVoiceOperationHistoryEntry(id); }
void MireluneDashboardModel::clearAllVoiceOperationHistory() { historyBrowser_->clearAllVoiceOperationHistory(); }
void MireluneDashboardModel::toggleVoiceOperationHistoryAudio(const base::UUID& id) { historyBrowser_->toggleVoiceOperationHistoryAudio(id); }
void MireluneDashboardModel::stopVoiceOperationHistoryAudio() { historyBrowser_->stopVoiceOperationHistoryAudio(); }
QCoro::Task<void> MireluneDashboardModel::retryVoiceOperationHistoryEntry(base::UUID id) {
    return historyBrowser_->retryVoiceOperationHistoryEntry(id);
}
QCoro::Task<void> MireluneDashboardModel::retryVoiceOperationHistoryLLM(base::UUID id) { return historyBrowser_->retryVoiceOperationHistoryLLM(id); }

}  // namespace mirelunefeature

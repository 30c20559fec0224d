#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/ui/SoundEffectPlayer.h>

namespace mirelunefeature {

void MireluneDashboardModel::loadMoreVoiceOperationHistoryEntries() {
    if (static_cast<std::int64_t>(voiceOperationHistoryEntries().size()) >= voiceOperationHistoryEntriesTotalCount()) return;
    set_voiceOperationHistoryPageOffset(voiceOperationHistoryPageOffset() + voiceOperationHistoryPageSize);
    if (!voiceOperationHistoryStore_) return;
    std::vector<keelbase::VoiceOperationHistoryEntry> page =
        voiceOperationHistoryStore_->loadEntries(voiceOperationHistoryPageSize, voiceOperationHistoryPageOffset());
    modify_voiceOperationHistoryEntries([&](std::vector<keelbase::VoiceOperationHistoryEntry>& entries) {
        entries.insert(entries.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    });
}

void MireluneDashboardModel::deleteVoiceOperationHistoryEntry(const base::UUID& id) {
    if (playingVoiceOperationHistoryEntryID() == id) stopVoiceOperationHistoryAudio();
    if (voiceOperationHistoryStore_) voiceOperationHistoryStore_->deleteEntry(id);
    refreshVoiceOperationHistoryEntries();
}

void MireluneDashboardModel::clearAllVoiceOperationHistory() {
    stopVoiceOperationHistoryAudio();
    if (voiceOperationHistoryStore_) voiceOperationHistoryStore_->deleteAll();
    refreshVoiceOperationHistoryEntries();
}

void MireluneDashboardModel::stopVoiceOperationHistoryAudio() {
    if (const auto& task = voiceOperationHistoryPlaybackTask()) {
        task->cancel();
        set_voiceOperationHistoryPlaybackTask(std::nullopt);
    }
    if (const auto sound = activeVoiceOperationHistorySound()) {
        sound->stop();
        set_activeVoiceOperationHistorySound(nullptr);
    }
    set_playingVoiceOperationHistoryEntryID(std::nullopt);
}

}  // namespace mirelunefeature

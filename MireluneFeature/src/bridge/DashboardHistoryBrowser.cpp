#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "../dashboard/DashboardTasks.h"

#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/ui/SoundEffectPlayer.h>

#include <QPointer>

#include <algorithm>

namespace mirelunefeature {

namespace {

constexpr platform::Duration historyPlaybackPollInterval{0.12};

// Polls `sound` until it has ended, then clears the playback it started, unless a stop or
// another playback came first.
QCoro::Task<void> watchHistoryPlayback(QPointer<MireluneDashboardModel> self, platform::Scheduler* scheduler,
                                       std::shared_ptr<platform::ui::Sound> sound, base::UUID id, DashboardTask task) {
    const dashboard::TiedToDashboard tie(*self, task);
    while (!task.isCancelled() && sound->isPlaying()) {
        const bool slept = co_await dashboard::sleepUnlessCancelled(*scheduler, historyPlaybackPollInterval, task);
        if (!slept || !self) co_return;
    }
    if (task.isCancelled() || !self || self->playingVoiceOperationHistoryEntryID() != id) co_return;
    if (self->activeVoiceOperationHistorySound()) self->set_activeVoiceOperationHistorySound(nullptr);
    self->set_playingVoiceOperationHistoryEntryID(std::nullopt);
    if (self->voiceOperationHistoryPlaybackTask()) self->set_voiceOperationHistoryPlaybackTask(std::nullopt);
}

}  // namespace

void MireluneDashboardModel::toggleVoiceOperationHistoryAudio(const base::UUID& id) {
    if (playingVoiceOperationHistoryEntryID() == id) {
        stopVoiceOperationHistoryAudio();
        return;
    }
    const auto& entries = voiceOperationHistoryEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& candidate) { return candidate.id == id; });
    if (entry == entries.end() || !entry->audioRecordingFilename || entry->audioRecordingFilename->empty()) return;
    const auto file = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry->audioRecordingFilename);
    std::error_code error;
    if (!file || !std::filesystem::exists(*file, error)) return;

    stopVoiceOperationHistoryAudio();
    auto sound = platform::ui::SoundEffectPlayer::shared().makeSound(*file);
    if (!sound || !sound->play()) return;
    set_activeVoiceOperationHistorySound(sound);
    set_playingVoiceOperationHistoryEntryID(id);
    const DashboardTask task;
    set_voiceOperationHistoryPlaybackTask(task);
    watchHistoryPlayback(QPointer<MireluneDashboardModel>(this), &scheduler_, std::move(sound), id, task);
}

void MireluneDashboardModel::loadMoreVoiceOperationHistoryEntries() {
    if (static_cast<std::int64_t>(voiceOperationHistoryEntries().size()) >= voiceOperationHistoryEntriesTotalCount()) return;
    set_voiceOperationHistoryPageOffset(voiceOperationHistoryPageOffset() + voiceOperationHistoryPageSize);
    if (!voiceOperationHistoryStore_) return;
    std::vector<keelbase::VoiceOperationHistoryEntry> page =
        voiceOperationHistoryStore_->loadEntries(voiceOperationHistoryPageSize, voiceOperationHistoryPageOffset());
    modify_voiceOperationHistoryEntries([&](std::vector<keelbase::VoiceOperationHistoryEntry>& entries) {
        entries.insert(entries.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    });
    updateVoiceOperationHistoryProblems();
}

void MireluneDashboardModel::deleteVoiceOperationHistoryEntry(const base::UUID& id) {
    if (playingVoiceOperationHistoryEntryID() == id) stopVoiceOperationHistoryAudio();
    historyRetries_.entryDeleted(id);
    if (voiceOperationHistoryStore_) voiceOperationHistoryStore_->deleteEntry(id);
    refreshVoiceOperationHistoryEntries();
}

void MireluneDashboardModel::clearAllVoiceOperationHistory() {
    stopVoiceOperationHistoryAudio();
    historyRetries_.allCleared();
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

#include "settings/DashboardHistoryBrowser.h"

#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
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
        auto pause = dashboard::sleepUnlessCancelled(*scheduler, historyPlaybackPollInterval, task);
        const bool slept = co_await std::move(pause);
        if (!slept || !self) co_return;
    }
    if (task.isCancelled() || !self || self->playingVoiceOperationHistoryEntryID() != id) co_return;
    if (self->activeVoiceOperationHistorySound()) self->set_activeVoiceOperationHistorySound(nullptr);
    self->set_playingVoiceOperationHistoryEntryID(std::nullopt);
    if (self->voiceOperationHistoryPlaybackTask()) self->set_voiceOperationHistoryPlaybackTask(std::nullopt);
}

}  // namespace

DashboardHistoryBrowser::DashboardHistoryBrowser(MireluneDashboardModel& dashboard, Seams seams) : dashboard_(dashboard), seams_(seams) {}

void DashboardHistoryBrowser::refreshVoiceOperationHistoryEntries() {
    mirelunestorage::VoiceOperationHistoryStore* const store = seams_.store;
    constexpr std::int64_t pageSize = MireluneDashboardModel::voiceOperationHistoryPageSize;
    if (store) store->openIfClosed();
    dashboard_.set_voiceOperationHistoryPageOffset(0);
    dashboard_.set_voiceOperationHistoryEntries(store ? store->loadEntries(pageSize, 0)
                                                      : std::vector<keelbase::VoiceOperationHistoryEntry>{});
    dashboard_.set_voiceOperationHistoryEntriesTotalCount(store ? store->totalCount() : 0);
    dashboard_.set_voiceOperationHistoryAudioSizeBytes(store ? store->audioRecordingTotalBytes() : 0);
    if (const auto& playing = dashboard_.playingVoiceOperationHistoryEntryID()) {
        const auto& page = dashboard_.voiceOperationHistoryEntries();
        const bool stillShown = std::any_of(page.begin(), page.end(), [&](const auto& entry) { return entry.id == *playing; });
        if (!stillShown && dashboard_.settingsBridge()) dashboard_.settingsBridge()->stopVoiceOperationHistoryAudio();
    }
    updateProblems();
}

void DashboardHistoryBrowser::updateProblems() {
    dashboard::EntryReasons reasons;
    for (const keelbase::VoiceOperationHistoryEntry& entry : dashboard_.voiceOperationHistoryEntries()) {
        if (entry.kind == keelbase::VoiceOperationHistoryKind::aiAutomation) continue;
        if (auto reason = bridge::wholeRetryUnavailableReason(entry)) reasons.emplace(entry.id, std::move(*reason));
    }
    dashboard_.set_voiceOperationHistoryRetryUnavailableReasons(std::move(reasons));
    dashboard_.set_voiceOperationHistorySaveFailure(seams_.store ? seams_.store->saveFailureReason() : std::nullopt);
    dashboard_.set_voiceOperationHistoryOpenFailure(seams_.store ? seams_.store->openFailureReason() : std::nullopt);
}

void DashboardHistoryBrowser::toggleVoiceOperationHistoryAudio(const base::UUID& id) {
    if (dashboard_.playingVoiceOperationHistoryEntryID() == id) {
        stopVoiceOperationHistoryAudio();
        return;
    }
    const auto& entries = dashboard_.voiceOperationHistoryEntries();
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& candidate) { return candidate.id == id; });
    if (entry == entries.end() || !entry->audioRecordingFilename || entry->audioRecordingFilename->empty()) return;
    const auto file = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry->audioRecordingFilename);
    std::error_code error;
    if (!file || !std::filesystem::exists(*file, error)) return;

    stopVoiceOperationHistoryAudio();
    auto sound = platform::ui::SoundEffectPlayer::shared().makeSound(*file);
    if (!sound || !sound->play()) return;
    dashboard_.set_activeVoiceOperationHistorySound(sound);
    dashboard_.set_playingVoiceOperationHistoryEntryID(id);
    const DashboardTask task;
    dashboard_.set_voiceOperationHistoryPlaybackTask(task);
    watchHistoryPlayback(QPointer<MireluneDashboardModel>(&dashboard_), seams_.scheduler, std::move(sound), id, task);
}

void DashboardHistoryBrowser::loadMoreVoiceOperationHistoryEntries() {
    constexpr std::int64_t pageSize = MireluneDashboardModel::voiceOperationHistoryPageSize;
    const auto loaded = static_cast<std::int64_t>(dashboard_.voiceOperationHistoryEntries().size());
    if (loaded >= dashboard_.voiceOperationHistoryEntriesTotalCount()) return;
    dashboard_.set_voiceOperationHistoryPageOffset(dashboard_.voiceOperationHistoryPageOffset() + pageSize);
    if (!seams_.store) return;
    std::vector<keelbase::VoiceOperationHistoryEntry> page =
        seams_.store->loadEntries(pageSize, dashboard_.voiceOperationHistoryPageOffset());
    dashboard_.modify_voiceOperationHistoryEntries([&](std::vector<keelbase::VoiceOperationHistoryEntry>& entries) {
        entries.insert(entries.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    });
    updateProblems();
}

void DashboardHistoryBrowser::deleteVoiceOperationHistoryEntry(const base::UUID& id) {
    if (dashboard_.playingVoiceOperationHistoryEntryID() == id) stopVoiceOperationHistoryAudio();
    retries_.entryDeleted(id);
    if (seams_.store) seams_.store->deleteEntry(id);
    refreshVoiceOperationHistoryEntries();
}

void DashboardHistoryBrowser::clearAllVoiceOperationHistory() {
    stopVoiceOperationHistoryAudio();
    retries_.allCleared();
    if (seams_.store) seams_.store->deleteAll();
    refreshVoiceOperationHistoryEntries();
}

void DashboardHistoryBrowser::stopVoiceOperationHistoryAudio() {
    if (const auto& task = dashboard_.voiceOperationHistoryPlaybackTask()) {
        task->cancel();
        dashboard_.set_voiceOperationHistoryPlaybackTask(std::nullopt);
    }
    if (const auto sound = dashboard_.activeVoiceOperationHistorySound()) {
        sound->stop();
        dashboard_.set_activeVoiceOperationHistorySound(nullptr);
    }
    dashboard_.set_playingVoiceOperationHistoryEntryID(std::nullopt);
}

}  // namespace mirelunefeature

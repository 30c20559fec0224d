#include "settings/DashboardHistoryBrowser.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/DashboardTaskLifetime.h"

#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/ui/SoundEffectPlayer.h>

#include <algorithm>

namespace mirelunefeature {

namespace {

constexpr platform::Duration historyPlaybackPollInterval{0.12};

// Polls `sound` until it has ended, then clears the playback it started, unless a stop or
// another playback came first.
QCoro::Task<void> watchHistoryPlayback(DashboardHistoryBrowser* self, base::LivenessWatch alive, platform::Scheduler* scheduler,
                                       std::shared_ptr<platform::ui::Sound> sound, base::UUID id, DashboardTask task) {
    while (!task.isCancelled() && sound->isPlaying()) {
        auto pause = dashboard::sleepUnlessCancelled(*scheduler, historyPlaybackPollInterval, task);
        const bool slept = co_await std::move(pause);
        if (!slept || !alive) co_return;
    }
    if (task.isCancelled() || !alive || self->playingVoiceOperationHistoryEntryID() != id) co_return;
    if (self->activeVoiceOperationHistorySound()) self->set_activeVoiceOperationHistorySound(nullptr);
    self->set_playingVoiceOperationHistoryEntryID(std::nullopt);
    if (self->voiceOperationHistoryPlaybackTask()) self->set_voiceOperationHistoryPlaybackTask(std::nullopt);
}

}  // namespace

#define MIRELUNE_HISTORY_BROWSER_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardHistoryBrowser, kind, type, name)
MIRELUNE_HISTORY_BROWSER_PROPERTIES(MIRELUNE_HISTORY_BROWSER_SETTER)
#undef MIRELUNE_HISTORY_BROWSER_SETTER

DashboardHistoryBrowser::DashboardHistoryBrowser(Seams seams) : seams_(std::move(seams)) {}

DashboardHistoryBrowser::~DashboardHistoryBrowser() {
    if (const auto& task = voiceOperationHistoryPlaybackTask()) task->cancel();
}

void DashboardHistoryBrowser::refreshVoiceOperationHistoryEntries() {
    mirelunestorage::VoiceOperationHistoryStore* const store = seams_.store;
    constexpr std::int64_t pageSize = MireluneDashboardModel::voiceOperationHistoryPageSize;
    if (store) store->openIfClosed();
    set_voiceOperationHistoryPageOffset(0);
    set_voiceOperationHistoryEntries(store ? store->loadEntries(pageSize, 0)
                                                      : std::vector<keelbase::VoiceOperationHistoryEntry>{});
    set_voiceOperationHistoryEntriesTotalCount(store ? store->totalCount() : 0);
    set_voiceOperationHistoryAudioSizeBytes(store ? store->audioRecordingTotalBytes() : 0);
    if (const auto& playing = playingVoiceOperationHistoryEntryID()) {
        const auto& page = voiceOperationHistoryEntries();
        const bool stillShown = std::any_of(page.begin(), page.end(), [&](const auto& entry) { return entry.id == *playing; });
        if (!stillShown && seams_.stopPlayback) seams_.stopPlayback();
    }
    updateProblems();
}

void DashboardHistoryBrowser::updateProblems() {
    dashboard::EntryReasons reasons;
    for (const keelbase::VoiceOperationHistoryEntry& entry : voiceOperationHistoryEntries()) {
        if (entry.kind == keelbase::VoiceOperationHistoryKind::aiAutomation) continue;
        if (auto reason = bridge::wholeRetryUnavailableReason(entry)) reasons.emplace(entry.id, std::move(*reason));
    }
    set_voiceOperationHistoryRetryUnavailableReasons(std::move(reasons));
    set_voiceOperationHistorySaveFailure(seams_.store ? seams_.store->saveFailureReason() : std::nullopt);
    set_voiceOperationHistoryOpenFailure(seams_.store ? seams_.store->openFailureReason() : std::nullopt);
}

void DashboardHistoryBrowser::toggleVoiceOperationHistoryAudio(const base::UUID& id) {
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
    watchHistoryPlayback(this, liveness_.watch(), seams_.scheduler, std::move(sound), id, task);
}

void DashboardHistoryBrowser::loadMoreVoiceOperationHistoryEntries() {
    constexpr std::int64_t pageSize = MireluneDashboardModel::voiceOperationHistoryPageSize;
    const auto loaded = static_cast<std::int64_t>(voiceOperationHistoryEntries().size());
    if (loaded >= voiceOperationHistoryEntriesTotalCount()) return;
    set_voiceOperationHistoryPageOffset(voiceOperationHistoryPageOffset() + pageSize);
    if (!seams_.store) return;
    std::vector<keelbase::VoiceOperationHistoryEntry> page =
        seams_.store->loadEntries(pageSize, voiceOperationHistoryPageOffset());
    modify_voiceOperationHistoryEntries([&](std::vector<keelbase::VoiceOperationHistoryEntry>& entries) {
        entries.insert(entries.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    });
    updateProblems();
}

void DashboardHistoryBrowser::deleteVoiceOperationHistoryEntry(const base::UUID& id) {
    if (playingVoiceOperationHistoryEntryID() == id) stopVoiceOperationHistoryAudio();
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

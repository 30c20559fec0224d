#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/Observed.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {
class Sound;
}

namespace mirelunefeature {

namespace dashboard {
using HistoryEntries = std::vector<keelbase::VoiceOperationHistoryEntry>;
using EntryReasons = std::map<base::UUID, std::string>;
}  // namespace dashboard

// The history page's observable state, kept by DashboardHistoryBrowser and re-exposed by the
// dashboard under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES.
#define MIRELUNE_HISTORY_BROWSER_PROPERTIES(X)                                                         \
    X(stored, dashboard::HistoryEntries, voiceOperationHistoryEntries, {})                            \
    X(stored, std::int64_t, voiceOperationHistoryEntriesTotalCount, 0)                                \
    X(stored, std::int64_t, voiceOperationHistoryAudioSizeBytes, 0)                                   \
    X(stored, std::int64_t, voiceOperationHistoryPageOffset, 0)                                       \
    X(stored, std::optional<base::UUID>, playingVoiceOperationHistoryEntryID, std::nullopt)           \
    X(stored, std::set<base::UUID>, retryingVoiceOperationHistoryEntryIDs, {})                        \
    X(stored, dashboard::EntryReasons, voiceOperationHistoryRetryUnavailableReasons, {})              \
    X(stored, std::optional<std::string>, voiceOperationHistorySaveFailure, std::nullopt)             \
    X(stored, std::optional<std::string>, voiceOperationHistoryOpenFailure, std::nullopt)             \
    X(stored, std::shared_ptr<platform::ui::Sound>, activeVoiceOperationHistorySound, nullptr)        \
    X(stored, std::optional<DashboardTask>, voiceOperationHistoryPlaybackTask, std::nullopt)

// The history page's steps, declared by the browser and forwarded by the dashboard: (result,
// name, parameters, arguments, qualifier).
#define MIRELUNE_HISTORY_BROWSER_MEMBERS(X)                                                                              \
    /* The first page read again (100 entries), with its total, its recordings' size and its problems; a playback */    \
    /* whose entry left the page stops. */                                                                               \
    X(void, refreshVoiceOperationHistoryEntries, (), (), )                                                               \
    /* The paging (100 more until the last refresh's total), deletion of one entry or all, each stopping a playback */ \
    /* of what goes, and the playback's stop. The toggle stops the entry that plays, or plays another's recording in */ \
    /* its place; a watcher polls the sound every 0.12 s and clears the playing id once it has ended. */                \
    X(void, toggleVoiceOperationHistoryAudio, (const base::UUID& id), (id), )                                            \
    X(void, loadMoreVoiceOperationHistoryEntries, (), (), )                                                              \
    X(void, deleteVoiceOperationHistoryEntry, (const base::UUID& id), (id), )                                            \
    X(void, clearAllVoiceOperationHistory, (), (), )                                                                     \
    X(void, stopVoiceOperationHistoryAudio, (), (), )                                                                    \
    /* The retries of a loaded entry, which write their outcome over the stored entry (moving it to the top) and */     \
    /* never throw. The whole retry takes an entry whose recognition failed through its recording again: */            \
    /* transcription by the speech provider selected now, cleanup and, for a polished entry, the prompt. The */         \
    /* language-model retry takes an entry whose prompt step failed through that step again. The id is among */         \
    /* retryingVoiceOperationHistoryEntryIDs meanwhile. Nothing is written while the history is off, nor once the */    \
    /* entry was deleted; failure texts are masked. */                                                                   \
    X(QCoro::Task<void>, retryVoiceOperationHistoryEntry, (base::UUID id), (id), )                                       \
    X(QCoro::Task<void>, retryVoiceOperationHistoryLLM, (base::UUID id), (id), )

}  // namespace mirelunefeature

#pragma once

#include <mirelunefeature/settings/HistoryRetries.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

namespace mirelunestorage {
class VoiceOperationHistoryStore;
}
namespace platform {
class Scheduler;
}

namespace mirelunefeature {

class MireluneDashboardModel;

// The settings page's history browser: the loaded page and its paging, deletion, the playback of
// an entry's recording and the two retries of a failed entry. The page, the playing and retrying
// ids and the problems shown are the dashboard's observable properties, read and written through
// it; this object keeps which entries went while retries ran. Owned by the dashboard, which
// outlives it. Main thread.
class DashboardHistoryBrowser final {
public:
    struct Seams {
        mirelunestorage::VoiceOperationHistoryStore* store = nullptr;  // none: the page stays empty
        platform::Scheduler* scheduler = nullptr;                      // the playback watcher's polls
    };

    DashboardHistoryBrowser(MireluneDashboardModel& dashboard, Seams seams);
    DashboardHistoryBrowser(const DashboardHistoryBrowser&) = delete;
    DashboardHistoryBrowser& operator=(const DashboardHistoryBrowser&) = delete;

    void refreshVoiceOperationHistoryEntries();
    void loadMoreVoiceOperationHistoryEntries();
    void deleteVoiceOperationHistoryEntry(const base::UUID& id);
    void clearAllVoiceOperationHistory();
    void toggleVoiceOperationHistoryAudio(const base::UUID& id);
    void stopVoiceOperationHistoryAudio();
    QCoro::Task<void> retryVoiceOperationHistoryEntry(base::UUID id);
    QCoro::Task<void> retryVoiceOperationHistoryLLM(base::UUID id);

private:
    // The id marked as retrying, an outcome written over the stored entry (unless the history is
    // off or the entry went meanwhile), and the mark removed.
    bridge::HistoryRetryTracker::Ticket beginRetry(const base::UUID& id);
    void recordRetryOutcome(const bridge::HistoryRetryTracker::Ticket& ticket, const keelbase::VoiceOperationHistoryEntry& entry);
    void endRetry(const base::UUID& id);
    // Reads again, for the loaded entries, which retries cannot run and whether saves fail.
    void updateProblems();

    MireluneDashboardModel& dashboard_;
    Seams seams_;
    bridge::HistoryRetryTracker retries_;
};

}  // namespace mirelunefeature

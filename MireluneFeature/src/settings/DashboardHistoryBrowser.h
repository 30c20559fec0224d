#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/settings/DashboardHistoryBrowserProperties.h>
#include <mirelunefeature/settings/HistoryRetries.h>

#include <keelbase/presentation/PromptPostProcessResult.h>
#include <keelbase/settings/SonatraSettings.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <base/LivenessToken.h>

#include <QObject>

#include <functional>

namespace mirelunestorage {
class VoiceOperationHistoryStore;
}
namespace platform {
class Scheduler;
}

namespace mirelunefeature {

class VoiceAutomationHandling;

// The settings page's history browser: the loaded page and its paging, deletion, the playback of
// an entry's recording and the two retries of a failed entry. It keeps the page, the playing and
// retrying ids and the problems shown, and signals each change; the dashboard re-exposes both
// under the same names. It also keeps which entries went while retries ran. Everything else it
// reaches through the seams it is made with. Its playback watcher and retries do nothing once it
// has gone. Main thread.
class DashboardHistoryBrowser final : public QObject {
    Q_OBJECT

public:
    struct Seams {
        mirelunestorage::VoiceOperationHistoryStore* store = nullptr;  // none: the page stays empty
        platform::Scheduler* scheduler = nullptr;  // the playback watcher's polls and the retries' dates
        // Whether the history is on: only then is a retry's outcome written.
        std::function<bool()> isHistoryEnabled;
        // The settings bridge's stop of a playback whose entry left the page; none: it plays on.
        std::function<void()> stopPlayback;
        // What the retries run: the settings of now, the selected speech provider's transcription
        // in one request, the transcript's cleanup, the prompt and the automation's language-model
        // steps (none: an automation entry is not retried).
        std::function<keelbase::SonatraSettings()> settings;
        std::function<QCoro::Task<sonatra::TranscriptionResult>(dashboard::Frames frames)> transcribe;
        std::function<std::string(const sonatra::TranscriptionResult&, const keelbase::SonatraSettings&)> clean;
        std::function<QCoro::Task<std::optional<keelbase::PromptPostProcessResult>>(std::string text, keelbase::SonatraSettings settings)>
            postProcess;
        std::function<VoiceAutomationHandling*()> automation;
    };

    explicit DashboardHistoryBrowser(Seams seams);
    // A playback's watcher ends.
    ~DashboardHistoryBrowser() override;
    DashboardHistoryBrowser(const DashboardHistoryBrowser&) = delete;
    DashboardHistoryBrowser& operator=(const DashboardHistoryBrowser&) = delete;

    MIRELUNE_HISTORY_BROWSER_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_HISTORY_BROWSER_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    // The id marked as retrying, an outcome written over the stored entry (unless the history is
    // off or the entry went meanwhile), and the mark removed.
    bridge::HistoryRetryTracker::Ticket beginRetry(const base::UUID& id);
    void recordRetryOutcome(const bridge::HistoryRetryTracker::Ticket& ticket, const keelbase::VoiceOperationHistoryEntry& entry);
    void endRetry(const base::UUID& id);
    // Reads again, for the loaded entries, which retries cannot run and whether saves fail.
    void updateProblems();

    Seams seams_;
    MIRELUNE_HISTORY_BROWSER_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    bridge::HistoryRetryTracker retries_;
    // Watched by the playback watcher and the retries, which may outlive the browser.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

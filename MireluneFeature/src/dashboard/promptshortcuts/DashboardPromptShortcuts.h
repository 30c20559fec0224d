#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/TextInputInjection.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <mireluneoverlays/OverlaySoundEffect.h>

#include <base/LivenessToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <string>

namespace platform {
class Accessibility;
}

namespace mirelunefeature {

class DashboardResultDelivery;
class DashboardSystemInput;
class MireluneDashboardModel;

// A prompt's global shortcut: it retargets the request that runs, arms a rewrite over the
// selection or the focused field, or rewrites the selection at once through the prompt and writes
// the answer over it (or shows the answer's choices). The request's state and the rewrite source
// are the dashboard's observable properties, read and written through it; this object keeps the
// selection rewrite that runs, its task and request id, and ends it when asked. The prompt run and
// the shown choices go to the delivery. Owned by the dashboard, which outlives it; its tasks do
// nothing once it has gone. Main thread.
class DashboardPromptShortcuts final {
public:
    struct Seams {
        DashboardSystemInput* input = nullptr;  // none: a shortcut only arms a capture for its prompt
        platform::Accessibility* accessibility = nullptr;  // none: an answer is never written over the selection
        DashboardResultDelivery* delivery = nullptr;  // the prompt run, the field a rewrite works on, the choices shown
        std::function<void(mireluneoverlays::OverlaySoundEffect)> playSound;  // none: a cancel is silent
    };

    DashboardPromptShortcuts(MireluneDashboardModel& dashboard, Seams seams);
    DashboardPromptShortcuts(const DashboardPromptShortcuts&) = delete;
    DashboardPromptShortcuts& operator=(const DashboardPromptShortcuts&) = delete;

    QCoro::Task<void> handlePromptShortcut(std::string promptID);
    bool retargetActiveVoiceCapture(const keelbase::TranscriptionPrompt& prompt);
    void startSelectedTextPromptProcessing(const keelbase::TranscriptionPrompt& prompt, const std::string& selectedText,
                                           const TextInputInjection::TextTarget& target);
    QCoro::Task<void> applyPrompt(keelbase::TranscriptionPrompt prompt, std::string selectedText, TextInputInjection::TextTarget target,
                                  base::UUID requestID);
    void cancelSelectedTextPromptProcessing(bool playSound);

    // The selection rewrite that runs, which nothing observes.
    const std::optional<base::UUID>& activeSelectedTextPromptRequestID() const { return activeSelectedTextPromptRequestID_; }
    void setActiveSelectedTextPromptRequestID(std::optional<base::UUID> id) { activeSelectedTextPromptRequestID_ = std::move(id); }
    std::optional<DashboardTask>& activeSelectedTextPromptTask() { return activeSelectedTextPromptTask_; }

private:
    MireluneDashboardModel& dashboard_;
    Seams seams_;
    std::optional<base::UUID> activeSelectedTextPromptRequestID_;
    std::optional<DashboardTask> activeSelectedTextPromptTask_;
    // Watched by the tasks, which may outlive the object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

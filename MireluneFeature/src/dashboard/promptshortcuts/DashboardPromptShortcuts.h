#pragma once

#include <mirelunefeature/dashboard/DashboardPromptShortcutMembers.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/TextInputInjection.h>
#include <mirelunefeature/dashboard/VoiceCaptureInputSource.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <mireluneoverlays/OverlaySoundEffect.h>

#include <base/LivenessToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Accessibility;
}

namespace mirelunefeature {

class DashboardResultDelivery;
class DashboardSystemInput;
class VoiceOverlaySync;
class VoiceRequestState;

// A prompt's global shortcut: it retargets the request that runs, arms a rewrite over the
// selection or the focused field, or rewrites the selection at once through the prompt and writes
// the answer over it (or shows the answer's choices). It keeps the selection rewrite that runs,
// its task and request id, and ends it when asked; the request's observable rows and the rewrite
// source, which the input side and the processing also write, it reads and writes through the
// shared request state. The prompt run and the shown choices go to the delivery, the arming of a
// capture to the input side. The dashboard forwards its members under the same names. Its tasks
// do nothing once it has gone. Main thread.
class DashboardPromptShortcuts final {
public:
    struct Seams {
        DashboardSystemInput* input = nullptr;  // none: a shortcut only arms a capture for its prompt
        platform::Accessibility* accessibility = nullptr;  // none: an answer is never written over the selection
        DashboardResultDelivery* delivery = nullptr;  // the prompt run, the field a rewrite works on, the choices shown
        std::function<void(mireluneoverlays::OverlaySoundEffect)> playSound;  // none: a cancel is silent
        std::shared_ptr<VoiceRequestState> state;
        VoiceOverlaySync* overlays = nullptr;  // the request's panels; none: no panel follows
        // The capture armed for a prompt, as the input side arms it.
        std::function<bool(std::optional<std::string> promptID, VoiceCaptureInputSource source)> beginCapture;
        std::function<void(std::vector<std::string> lines)> log;
        // The shown result withdrawn, and the error panel's presentation withdrawn; no seam leaves either.
        std::function<void()> dismissResult;
        std::function<void()> withdrawError;
    };

    explicit DashboardPromptShortcuts(Seams seams);
    DashboardPromptShortcuts(const DashboardPromptShortcuts&) = delete;
    DashboardPromptShortcuts& operator=(const DashboardPromptShortcuts&) = delete;

    MIRELUNE_PROMPT_SHORTCUT_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

private:
    void syncVoiceCaptureOverlay();
    void log(std::string line);

    Seams seams_;
    VoiceRequestState& state_;
    std::optional<base::UUID> activeSelectedTextPromptRequestID_;
    std::optional<DashboardTask> activeSelectedTextPromptTask_;
    // Watched by the tasks, which may outlive the object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/OverlayScreenTargeting.h>

#include <keelbase/presentation/VoiceCaptureStage.h>
#include <mireluneoverlays/OverlaySoundEffect.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>
#include <mirelunestorage/StorageKey.h>

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mireluneoverlays {
class VoiceCaptureOverlayModel;
}
namespace platform {
class Displays;
class Pasteboard;
class Scheduler;
class UserDefaults;
class Workspace;
}  // namespace platform
namespace platform::ui {
class WindowPort;
}

namespace mirelunefeature {

struct DashboardEnvironment;
class MireluneDashboardModel;

// The overlay panels of a voice request: the capture panel and its live-text bubble, the result
// panel and the error panel, one of each per target screen, kept in step with the dashboard's
// state and settings, and laid out again when the screens or the application in front change.
// The panels themselves are the dashboard's observable properties, read and written through it;
// this object keeps the bubbles that are still fading, the summary's auto-dismiss and its
// observers. Owned by the dashboard, which outlives it. Main thread.
class DashboardOverlays final {
public:
    struct Seams {
        platform::UserDefaults* defaults = nullptr;  // the saved settings and the bubble's origin
        platform::Scheduler* scheduler = nullptr;
        platform::Workspace* workspace = nullptr;  // none: no activations followed, this process's id
        std::shared_ptr<platform::Displays> displays;  // none: the screens' changes are not followed
        std::function<std::optional<platform::Rect>()> keyWindowFrame;
        std::function<std::shared_ptr<platform::ui::WindowPort>()> makePanelWindow;  // none: no panel is made
        std::shared_ptr<platform::Pasteboard> pasteboard;  // the capture panel's copy; none: no capture panel
        std::function<void(mireluneoverlays::OverlaySoundEffect)> playSound;  // none: the effects under the user's switch
    };
    static Seams seamsOf(const DashboardEnvironment& environment);

    DashboardOverlays(MireluneDashboardModel& dashboard, mireluneoverlays::VoiceCaptureOverlayModel& model, Seams seams);
    // The workspace's observers are removed.
    ~DashboardOverlays();
    DashboardOverlays(const DashboardOverlays&) = delete;
    DashboardOverlays& operator=(const DashboardOverlays&) = delete;

    // Follows the screens, and the application in front while the panels stand on one screen.
    void installObservers();

    // A panel setting changed: saved under `key`, and the panels laid out again (the sound switch
    // is only saved). A style other than the siri look also forgets where the bubble was put.
    template <class Value>
    void settingChanged(const mirelunestorage::StorageKey<Value>& key, const Value& value) {
        key.write(value, *seams_.defaults);
        updateOverlayPanels();
    }
    void overlayStyleChanged(const std::string& style);
    void overlaySoundEffectsChanged(bool enabled);

    void updateOverlayPanels();
    void hideVoiceCaptureOverlayPanels(bool animated);
    void dismissTranscriptionResultOverlay();
    void presentSonatraErrorDetails();
    bool shouldShowSonatraStatusOverlay() const;
    OverlayScreenSources overlayScreenSources() const;
    std::vector<platform::ui::Screen> overlayTargetScreens() const;

    // The overlay model's copy of the dashboard.
    std::optional<mireluneoverlays::VoiceCaptureOverlayPresentation> voiceCaptureOverlayPresentation() const;
    float voiceCaptureOverlayLiveLevel() const;
    std::optional<std::string> voiceCaptureOverlayMicrophoneName() const;
    std::optional<std::string> voiceCaptureOverlayPromptName(const keelbase::VoiceCaptureStage& stage) const;
    std::optional<std::string> voiceCaptureOverlayPromptHint() const;
    void populateOverlayModel();

    // The panels kept one per target screen, and the panels' own actions.
    void configureOverlayModelHandlers();
    void syncVoiceCaptureOverlay(double dismissDuration);
    void syncSiriTextOverlayPanels(const std::vector<platform::ui::Screen>& targetScreens);
    void syncTranscriptionResultOverlay();
    void syncSonatraErrorOverlay();
    void refreshVoiceCaptureOverlayLayout();
    void dismissSonatraErrorOverlay();
    void copyTranscriptionResultToPasteboard(const std::optional<std::string>& text);
    void confirmTranscriptionResult(const std::string& text, const mireluneoverlays::TranscriptionResultPresentation& presentation);

    // The auto-dismiss of a finished request's summary, which arming cancels.
    std::optional<DashboardTask>& summaryAutoDismissTask() { return summaryAutoDismissTask_; }
    void playOverlaySound(mireluneoverlays::OverlaySoundEffect effect);

private:
    void scheduleSummaryAutoDismiss(double duration);
    void cancelSummaryAutoDismiss();
    // Fades the bubbles out and drops them, keeping each until its fade has ended.
    void hideSiriTextOverlayPanelsWithAnimation();
    void fadeOutSiriTextOverlayPanel(const dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>& bubble);

    MireluneDashboardModel& dashboard_;
    mireluneoverlays::VoiceCaptureOverlayModel& model_;
    Seams seams_;
    // The capture panels hold the overlay model weakly, through this handle that owns nothing.
    std::shared_ptr<mireluneoverlays::VoiceCaptureOverlayModel> sharedModel_;
    std::vector<std::uint64_t> workspaceNotificationTokens_;
    std::vector<dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>> fadingSiriTextOverlayPanels_;
    std::optional<DashboardTask> summaryAutoDismissTask_;
};

}  // namespace mirelunefeature

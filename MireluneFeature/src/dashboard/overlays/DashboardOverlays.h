#pragma once

#include <mirelunefeature/dashboard/DashboardOverlayMembers.h>
#include <mirelunefeature/dashboard/DashboardOverlayProperties.h>
#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/OverlayScreenTargeting.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/presentation/RewriteChoice.h>
#include <keelbase/presentation/VoiceCaptureStage.h>
#include <keelbase/settings/SonatraExecutionState.h>
#include <mireluneoverlays/OverlaySoundEffect.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>
#include <mirelunestorage/StorageKey.h>
#include <sonatra/automation/scripts/SonatraAutomationProposal.h>
#include <sondrift/AudioCaptureDebugSnapshot.h>

#include <base/CancellationToken.h>
#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <QObject>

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
class VoiceAutomationHandling;

// The overlay panels of a voice request: the capture panel and its live-text bubble, the result
// panel and the error panel, one of each per target screen, kept in step with the request and
// the panel settings, and laid out again when the screens or the application in front change.
// It keeps the panels and their settings as observable properties (MIRELUNE_OVERLAY_PROPERTIES)
// and signals their changes; everything else it reaches through the seams it is made with.
// Main thread.
class DashboardOverlays final : public QObject, public DashboardVoicePipeline, public VoiceOverlaySync {
    Q_OBJECT

public:
    // What the panels show of the running request and of the automation, read at each sync.
    struct Request {
        keelbase::SonatraExecutionState execution = keelbase::SonatraExecutionState::idle();
        bool isTestRecording = false;  // the microphone test shows no panels
        bool isCapturing = false;
        bool isCollectionFinishing = false;
        bool isLocalModelInitializing = false;
        float livePeakLevel = 0;
        sondrift::AudioCaptureDebugSnapshot audio = sondrift::AudioCaptureDebugSnapshot::idle({});
        std::optional<std::string> selectedMicrophoneName;
        std::optional<VoiceCaptureInputSource> inputSource;
        std::optional<std::string> connectedRemoteName;
        keelbase::AIAutomationMethod automationMethod = keelbase::AIAutomationMethod::auto_;
        std::optional<sonatra::SonatraAutomationProposal> pendingAutomation;
        std::optional<std::string> resultSummary;
        bool resultIsCancellation = false;
        std::optional<std::string> resultDetail;
        std::optional<std::string> progressDetail;
        std::optional<std::string> taskTitle;
        std::optional<std::string> commandText;
        std::optional<std::string> modelSummary;
        std::optional<std::string> scriptText;
        std::optional<std::string> successMessage;
        std::optional<std::string> selectedTextPromptProcessingID;
        std::optional<std::string> promptID;  // the prompt of the prompt request
        std::optional<std::string> terminalText;  // the automation terminal's copyable text
        friend bool operator==(const Request&, const Request&) = default;
    };
    struct Seams {
        mireluneoverlays::VoiceCaptureOverlayModel* model = nullptr;  // the panels' model, which outlives this object
        platform::UserDefaults* defaults = nullptr;  // the saved settings and the bubble's origin
        platform::Scheduler* scheduler = nullptr;
        platform::Workspace* workspace = nullptr;  // none: no activations followed, this process's id
        std::shared_ptr<platform::Displays> displays;  // none: the screens' changes are not followed
        std::function<std::optional<platform::Rect>()> keyWindowFrame;
        std::function<std::shared_ptr<platform::ui::WindowPort>()> makePanelWindow;  // none: no panel is made
        std::shared_ptr<platform::Pasteboard> pasteboard;  // the capture panel's copy; none: no capture panel
        std::function<void(mireluneoverlays::OverlaySoundEffect)> playSound;  // none: the effects under the user's switch
        // A stand-in that the panels are laid out through; none: these panels themselves.
        DashboardVoicePipeline* pipeline = nullptr;
        std::function<Request()> request;
        std::function<std::optional<std::string>(const std::string& promptID)> promptName;  // none for an unknown prompt
        // The screens in overlay coordinates and the pointer on them.
        std::function<std::vector<platform::ui::Screen>()> screens;
        std::function<std::optional<platform::Point>(const std::vector<platform::ui::Screen>&)> pointerLocation;
        // What the panels' own actions reach: the result's delivery, the clipboard, the log and
        // the automation (none: its buttons do nothing).
        std::function<void(const std::string& text)> injectText;
        std::function<void(const keelbase::RewriteChoice&, const std::string& sourceText, bool isSelection)> applyRewriteChoice;
        std::function<void(const std::string& text, bool isSelection)> applyRewriteText;
        std::function<void(const std::string& text)> copyText;
        std::function<void(std::vector<std::string>)> log;
        std::function<VoiceAutomationHandling*()> automation;
        // A result or error panel went: the buttons' routing follows, and the result's target is forgotten.
        std::function<void()> panelDismissed;
        std::function<void()> resultWithdrawn;
        std::function<void()> summaryExpired;  // the finished request's summary and texts go
        std::function<void()> panelsHidden;  // the live level starts again from silence
    };
    // The environment's part of the seams.
    static Seams seamsOf(const DashboardEnvironment& environment);

    // Reads the saved panel settings, the older ones migrated first.
    explicit DashboardOverlays(Seams seams);
    // The workspace's observers are removed.
    ~DashboardOverlays() override;
    DashboardOverlays(const DashboardOverlays&) = delete;
    DashboardOverlays& operator=(const DashboardOverlays&) = delete;

    MIRELUNE_OVERLAY_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)

    // Follows the screens, and the application in front while the panels stand on one screen.
    void installObservers();

    MIRELUNE_OVERLAY_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    MIRELUNE_OVERLAY_SEAM_MEMBERS(MIRELUNE_MEMBER_OVERRIDE)
    void configureOverlayModelHandlers() override;
    void syncSiriTextOverlayPanels(const std::vector<platform::ui::Screen>& targetScreens);

    // The auto-dismiss of a finished request's summary, which arming cancels.
    std::optional<DashboardTask>& summaryAutoDismissTask() { return summaryAutoDismissTask_; }
    void playOverlaySound(mireluneoverlays::OverlaySoundEffect effect);

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    // A panel setting changed: saved under `key`, and the panels laid out again.
    template <class Value>
    void settingChanged(const mirelunestorage::StorageKey<Value>& key, const Value& value) {
        key.write(value, *seams_.defaults);
        updateOverlayPanels();
    }
    void readStoredSettings();
    // A style other than the siri look also forgets where the bubble was put; the sound switch is only saved.
    void didSet_overlayStyle(const std::string& previous);
    void didSet_overlayOnAllScreens(bool previous);
    void didSet_overlaySoundEffectsEnabled(bool previous);
    void didSet_overlayGlassMode(const std::string& previous);
    void didSet_overlayLiquidGradientEnabled(bool previous);
    void didSet_showOverlayPromptName(bool previous);
    void didSet_showOverlayMicrophoneName(bool previous);
    void didSet_transcriptionFontSize(double previous);
    void didSet_panelFontSize(double previous);
    void didSet_overlayFontName(const std::string& previous);

    DashboardVoicePipeline& pipeline() { return seams_.pipeline ? *seams_.pipeline : *this; }
    bool shouldShowStatus(const Request& request) const;
    std::optional<mireluneoverlays::VoiceCaptureOverlayPresentation> presentation(const Request& request) const;
    std::optional<std::string> microphoneName(const Request& request) const;
    std::optional<std::string> promptName(const Request& request, const keelbase::VoiceCaptureStage& stage) const;
    // "Polish: " and the active prompt's name.
    std::optional<std::string> promptHint(const Request& request) const;
    void scheduleSummaryAutoDismiss(double duration);
    void cancelSummaryAutoDismiss();
    // Runs `step` `delay` from now unless the task is cancelled first; never once this object is gone.
    DashboardTask startDelayed(platform::Duration delay, std::function<void()> step);
    // Fades the bubbles out and drops them, keeping each until its fade has ended.
    void hideSiriTextOverlayPanelsWithAnimation();
    void fadeOutSiriTextOverlayPanel(const dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>& bubble);

    Seams seams_;
    mireluneoverlays::VoiceCaptureOverlayModel& model_;
    MIRELUNE_OVERLAY_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    // The capture panels hold the overlay model weakly, through this handle that owns nothing.
    std::shared_ptr<mireluneoverlays::VoiceCaptureOverlayModel> sharedModel_;
    std::vector<std::uint64_t> workspaceNotificationTokens_;
    std::vector<dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>> fadingSiriTextOverlayPanels_;
    std::optional<DashboardTask> summaryAutoDismissTask_;
    base::CancellationToken lifetime_;  // cancelled when this object goes, and its delayed steps with it
};

}  // namespace mirelunefeature

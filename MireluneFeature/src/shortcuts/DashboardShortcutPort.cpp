/*
 * Lets the global shortcuts work with the dashboard through the narrow GlobalShortcutDashboard
 * interface. Queries read the dashboard's current state at each call, and commands are forwarded
 * to it or to its voice automation handling. observeChanges joins the signals of the dashboard and
 * its overlay model into one callback, which tells the shortcut manager to work out again which
 * keys it needs. The port keeps no copy of any state, so what it answers is as current as the
 * dashboard.
 */
#include <mirelunefeature/shortcuts/GlobalShortcutDashboard.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

namespace mirelunefeature {

namespace {

// The dashboard's own members, under the names the shortcuts use.
class DashboardShortcutPort final : public GlobalShortcutDashboard {
public:
    // The dashboard is referenced, not owned, and must outlive the port.
    explicit DashboardShortcutPort(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {}

    const keelbase::SonatraSettings& sonatraSettings() const override { return dashboard_.sonatraSettings(); }
    // The stage is part of the execution state, so a change of it is announced as
    // sonatraExecutionState in observeChanges.
    const keelbase::VoiceCaptureStage& stage() const override { return dashboard_.sonatraExecutionState().stage; }
    // Shortcuts need only know whether a proposal waits, not what it contains.
    bool hasPendingAIAutomationProposal() const override { return dashboard_.pendingAIAutomationProposal().has_value(); }
    mireluneoverlays::VoiceCaptureOverlayModel& overlayModel() const override { return dashboard_.overlayModel(); }
    bool isTestRecording() const override { return dashboard_.isTestRecording(); }
    bool isSonatraCapturing() const override { return dashboard_.isSonatraCapturing(); }
    std::optional<std::string> activePromptPostProcessingPromptID() const override { return dashboard_.activePromptPostProcessingPromptID(); }
    bool isRawOutputVoiceCaptureActive() const override { return dashboard_.isRawOutputVoiceCaptureActive(); }
    std::optional<keelbase::AIAutomationMethod> activeAIAutomationVoiceCaptureMethod() const override {
        return dashboard_.activeAIAutomationVoiceCaptureMethod();
    }

    // The dashboard's task goes back to the caller, who awaits the handling and receives its
    // exceptions.
    QCoro::Task<void> handlePromptShortcut(std::string promptID) override { return dashboard_.handlePromptShortcut(std::move(promptID)); }
    QCoro::Task<void> handleRawOutputShortcut() override { return dashboard_.handleRawOutputShortcut(); }
    void handleAIAutomationShortcut(keelbase::AIAutomationMethod method) override { dashboard_.handleAIAutomationShortcut(method); }
    void finishSonatraAudioCollectionIfNeeded() override { dashboard_.finishSonatraAudioCollectionIfNeeded(std::nullopt); }
    void finishActiveRawOutputVoiceCaptureIfPossible() override { dashboard_.finishActiveRawOutputVoiceCaptureIfPossible(); }
    void toggleTappelin() override { dashboard_.toggleTappelin(); }
    void confirmCurrentAIAutomationIfPossible() override {
        // The dashboard may have no automation handling; the shortcut then does nothing.
        if (auto* automation = dashboard_.voiceAutomationHandling()) automation->confirmCurrentAIAutomationIfPossible();
    }
    void cancelCurrentAIAutomationIfPossible() override {
        if (auto* automation = dashboard_.voiceAutomationHandling()) automation->cancelCurrentAIAutomationIfPossible();
    }
    void cancelActiveVoiceRequest() override { dashboard_.cancelActiveVoiceRequest(); }
    void confirmCurrentTranscriptionResult() override { dashboard_.confirmCurrentTranscriptionResult(); }
    void dismissTranscriptionResultOverlay() override { dashboard_.dismissTranscriptionResultOverlay(); }

    // The connections belong to context: Qt drops them when it is destroyed, so the callback does
    // not outlive it.
    void observeChanges(QObject* context, std::function<void()> changed) override {
        QObject::connect(&dashboard_, &MireluneDashboardModel::changed, context, [changed](DashboardProperty property) {
            switch (property) {
                // Only properties that bear on the shortcuts call back; the rest of the
                // dashboard's changes are ignored. A further property that decides which keys are
                // taken must be added here, or the manager would keep an outdated set.
                case DashboardProperty::sonatraSettings:
                case DashboardProperty::sonatraExecutionState:
                case DashboardProperty::pendingAIAutomationProposal:
                case DashboardProperty::isSonatraCapturing:
                case DashboardProperty::rawOutputCaptureArmed:
                case DashboardProperty::activeAIAutomationMethod:
                    changed();
                    break;
                default:
                    break;
            }
        });
        // The result panel's state lives in the overlay model, which has a signal of its own, so
        // the dashboard's signal would not cover it.
        QObject::connect(&dashboard_.overlayModel(), &mireluneoverlays::VoiceCaptureOverlayModel::transcriptionResultPresentationChanged,
                         context, [changed] { changed(); });
    }

private:
    MireluneDashboardModel& dashboard_;
};

}  // namespace

// Callers receive the interface and own the port; the class itself stays private to this file.
std::unique_ptr<GlobalShortcutDashboard> GlobalShortcutDashboard::forDashboard(MireluneDashboardModel& dashboard) {
    return std::make_unique<DashboardShortcutPort>(dashboard);
}

}  // namespace mirelunefeature

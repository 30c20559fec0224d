#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/presentation/VoiceCaptureStage.h>
#include <keelbase/settings/SonatraSettings.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace mireluneoverlays {
class VoiceCaptureOverlayModel;
}

namespace mirelunefeature {

class MireluneDashboardModel;

// What the global shortcuts read of the dashboard and its voice road, at each event, and what
// they ask of them. forDashboard() is the program's, over the dashboard's own members; tests
// script one (MireluneFeatureTesting). Main thread.
class GlobalShortcutDashboard {
public:
    virtual ~GlobalShortcutDashboard() = default;

    static std::unique_ptr<GlobalShortcutDashboard> forDashboard(MireluneDashboardModel& dashboard);

    virtual const keelbase::SonatraSettings& sonatraSettings() const = 0;
    virtual const keelbase::VoiceCaptureStage& stage() const = 0;
    virtual bool hasPendingAIAutomationProposal() const = 0;
    virtual mireluneoverlays::VoiceCaptureOverlayModel& overlayModel() const = 0;
    virtual bool isTestRecording() const = 0;
    virtual bool isSonatraCapturing() const = 0;
    virtual std::optional<std::string> activePromptPostProcessingPromptID() const = 0;
    virtual bool isRawOutputVoiceCaptureActive() const = 0;
    virtual std::optional<keelbase::AIAutomationMethod> activeAIAutomationVoiceCaptureMethod() const = 0;

    virtual QCoro::Task<void> handlePromptShortcut(std::string promptID) = 0;
    virtual QCoro::Task<void> handleRawOutputShortcut() = 0;
    virtual void handleAIAutomationShortcut(keelbase::AIAutomationMethod method) = 0;
    // Always without a remote button.
    virtual void finishSonatraAudioCollectionIfNeeded() = 0;
    virtual void finishActiveRawOutputVoiceCaptureIfPossible() = 0;
    virtual void toggleTappelin() = 0;
    virtual void confirmCurrentAIAutomationIfPossible() = 0;
    virtual void cancelCurrentAIAutomationIfPossible() = 0;
    virtual void cancelActiveVoiceRequest() = 0;
    virtual void confirmCurrentTranscriptionResult() = 0;
    virtual void dismissTranscriptionResultOverlay() = 0;

    // Calls `changed` whenever the settings, the stage, the pending proposal, the capture state
    // or the result presentation may have changed, until `context` is destroyed.
    virtual void observeChanges(QObject* context, std::function<void()> changed) = 0;
};

}  // namespace mirelunefeature

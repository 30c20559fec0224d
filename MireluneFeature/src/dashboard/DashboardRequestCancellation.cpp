#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include <mireluneoverlays/OverlaySoundEffects.h>
#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/Scheduler.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

// Every client of a method shares one registry of running processes, so a new one can end a run
// that another started.
QCoro::Task<void> cancelAutomationExecution(keelbase::AIAutomationMethod method, base::UUID executionID) {
    using keelbase::AIAutomationMethod;
    switch (method) {
        case AIAutomationMethod::auto_:
        case AIAutomationMethod::computerUse:
        case AIAutomationMethod::browserUse:
            co_await sonatra::makeAIAgentAutomationClient(method)->cancel(executionID);
            break;
        case AIAutomationMethod::scriptAutomation:
            co_await sonatra::ProcessScriptAutomationExecutor().cancel(executionID);
            break;
    }
}

QCoro::Task<void> endCancelledRequestServices(QPointer<MireluneDashboardModel> self,
                                              std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture,
                                              std::optional<base::UUID> executionID, keelbase::AIAutomationMethod method) {
    if (self) self->audioCaptureController().endCapture();
    if (realtimeCapture) co_await realtimeCapture->cancel();
    if (executionID) co_await cancelAutomationExecution(method, *executionID);
}

}  // namespace

void MireluneDashboardModel::cancelActiveVoiceRequest() {
    if (activeSelectedTextPromptProcessingID() || activeSelectedTextPromptRequestID()) {
        if (voiceResultHandling_) voiceResultHandling_->cancelSelectedTextPromptProcessing(true);
        return;
    }
    if (!activeSonatraRequestID()) return;

    mireluneoverlays::OverlaySoundEffects::play(mireluneoverlays::OverlaySoundEffect::cancel, defaults_);
    const std::optional<base::UUID> executionID = activeCUAExecutionID();
    set_pendingAIAutomationProposal(std::nullopt);
    set_rawOutputCaptureArmed(false);
    if (activeSelectedTextPromptTask()) activeSelectedTextPromptTask()->cancel();
    activeSelectedTextPromptTask().reset();
    if (activeAIAutomationTask_) activeAIAutomationTask_->cancel();
    activeAIAutomationTask_.reset();
    // The processing task ends silently at its next step.
    if (activeVoiceRequestProcessingTask_) activeVoiceRequestProcessingTask_->cancel();
    activeVoiceRequestProcessingTask_.reset();

    set_activeSonatraRequestID(std::nullopt);
    set_activeCUAExecutionID(std::nullopt);
    set_isSonatraCapturing(false);
    set_isSonatraAudioCollectionFinishing(false);
    set_activeVoiceCaptureInputSource(std::nullopt);
    set_voiceCaptureOverlayInputSource(std::nullopt);
    setVoiceCaptureTextInjectionTarget(std::nullopt);
    set_isSystemMicrophoneVoiceCaptureActive(false);
    set_isSiriRemoteMicrophoneCaptureActive(false);
    if (const auto& task = pendingSiriRemoteMicrophoneFinishTask()) task->cancel();
    set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    resetRemoteTranscriptionButtonState();
    set_sonatraCaptureFrames({});
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = activeRealtimeCapture();
    set_activeRealtimeCapture(nullptr);
    if (const auto& task = activeRealtimePartialTask()) task->cancel();
    set_activeRealtimePartialTask(std::nullopt);
    set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    set_sonatraAutomationResultSummary(std::nullopt);
    // Released here rather than after the services below, so that a request armed meanwhile is
    // never the one dropped.
    voiceCoordinator_->cancel();
    restoreSystemAudioAfterDictation();
    if (voiceOverlaySync_) voiceOverlaySync_->syncVoiceCaptureOverlay(3.0);
    setSonatraErrorPresentation(std::nullopt);
    if (voiceOverlaySync_) voiceOverlaySync_->syncSonatraErrorOverlay();

    const keelbase::AIAutomationMethod method = activeAIAutomationMethod();
    platform::postToMainThread([self = QPointer<MireluneDashboardModel>(this), realtimeCapture = std::move(realtimeCapture), executionID,
                                method]() mutable { endCancelledRequestServices(self, std::move(realtimeCapture), executionID, method); });
}

}  // namespace mirelunefeature

#include <mirelunefeature/automation/DashboardAutomation.h>

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <mireluneoverlays/TerminalCompletionOverlayPanel.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/Scheduler.h>

namespace mirelunefeature {

namespace {

using keelbase::VoiceCaptureStage;

std::optional<base::UUID> automationStageRequestID(const VoiceCaptureStage& stage) {
    if (const auto* waiting = std::get_if<VoiceCaptureStage::AwaitingAutomationConfirmation>(&stage.value)) return waiting->requestID;
    if (const auto* running = std::get_if<VoiceCaptureStage::AutomationRunning>(&stage.value)) return running->requestID;
    return std::nullopt;
}

// A new client of the method can end what another one started: they share one registry of
// running processes per method.
QCoro::Task<void> cancelRunOfMethod(const AutomationClientFactory& clients, keelbase::AIAutomationMethod method, base::UUID requestID) {
    using keelbase::AIAutomationMethod;
    switch (method) {
        case AIAutomationMethod::auto_:
        case AIAutomationMethod::computerUse:
        case AIAutomationMethod::browserUse: {
            const auto agent = clients.makeAgentClient(method);
            auto cancelling = agent->cancel(requestID);
            co_await std::move(cancelling);
            break;
        }
        case AIAutomationMethod::scriptAutomation: {
            const auto executor = clients.makeScriptExecutor();
            auto cancelling = executor->cancel(requestID);
            co_await std::move(cancelling);
            break;
        }
    }
}

QCoro::Task<void> endCancelledAutomationServices(QPointer<MireluneDashboardModel> self, AutomationClientFactory clients,
                                                 std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture,
                                                 keelbase::AIAutomationMethod method, base::UUID requestID) {
    if (self) self->audioCaptureController().endCapture();
    if (realtimeCapture) co_await realtimeCapture->cancel();
    co_await cancelRunOfMethod(clients, method, requestID);
}

}  // namespace

void DashboardAutomation::confirmCurrentAIAutomationIfPossible() {
    const auto* waiting = std::get_if<VoiceCaptureStage::AwaitingAutomationConfirmation>(&model_.sonatraExecutionState().stage.value);
    if (!waiting) return;
    const auto& pending = model_.pendingAIAutomationProposal();
    if (pending && pending->requestID == waiting->requestID) confirmPendingAIAutomation(waiting->requestID);
}

void DashboardAutomation::confirmPendingAIAutomation(base::UUID requestID) {
    std::optional<Proposal> pending = model_.pendingAIAutomationProposal();
    if (!pending || pending->requestID != requestID) return;
    model_.set_pendingAIAutomationProposal(std::nullopt);
    executeAIAutomationProposal(std::move(*pending), requestID);
}

void DashboardAutomation::cancelCurrentAIAutomationIfPossible() {
    if (model_.terminalCompletionPanel()) {
        closeTerminalCompletionPanel();
        return;
    }
    const VoiceCaptureStage& stage = model_.sonatraExecutionState().stage;
    if (const auto requestID = automationStageRequestID(stage)) {
        cancelPendingAIAutomation(*requestID);
    } else if (stage.is<VoiceCaptureStage::AutomationCompleted>()) {
        dismissAutomationCompletion();
    }
}

void DashboardAutomation::cancelPendingAIAutomation(base::UUID requestID) {
    const VoiceCaptureStage& stage = model_.sonatraExecutionState().stage;
    const bool runStarted = stage.is<VoiceCaptureStage::AutomationRunning>() || stage.is<VoiceCaptureStage::AutomationCompleted>();
    const Method method = model_.activeAIAutomationMethod();

    const std::optional<std::string> recording =
        model_.pendingAIAutomationProposal() ? model_.pendingAIAutomationProposal()->audioRecordingFilename : std::nullopt;
    model_.set_pendingAIAutomationProposal(std::nullopt);
    mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(recording);

    model_.set_activeSonatraRequestID(std::nullopt);
    model_.set_activeCUAExecutionID(std::nullopt);
    if (const auto& task = model_.activeAIAutomationTask()) task->cancel();
    model_.activeAIAutomationTask().reset();
    model_.set_isSonatraCapturing(false);
    model_.set_isSonatraAudioCollectionFinishing(false);
    model_.set_activeVoiceCaptureInputSource(std::nullopt);
    model_.set_isSystemMicrophoneVoiceCaptureActive(false);
    model_.set_isSiriRemoteMicrophoneCaptureActive(false);
    model_.resetRemoteTranscriptionButtonState();
    model_.set_sonatraCaptureFrames({});
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = model_.activeRealtimeCapture();
    model_.set_activeRealtimeCapture(nullptr);
    if (const auto& task = model_.activeRealtimePartialTask()) task->cancel();
    model_.set_activeRealtimePartialTask(std::nullopt);
    model_.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    model_.clearAutomationTexts();
    model_.restoreSystemAudioAfterDictation();
    closeTerminalSession();
    syncOverlay();
    hidePanels(!runStarted);
    model_.setSonatraErrorPresentation(std::nullopt);
    model_.syncSelectMouseRoutingSuppression();
    if (VoiceOverlaySync* overlay = model_.voiceOverlaySync()) overlay->syncSonatraErrorOverlay();

    // Released now rather than after the services below, so that a request armed meanwhile is
    // never the one dropped.
    model_.voiceCoordinator().cancel();
    platform::postToMainThread([self = QPointer<MireluneDashboardModel>(&model_), clients = clients_, realtimeCapture = std::move(realtimeCapture),
                                method, requestID]() mutable {
        endCancelledAutomationServices(self, std::move(clients), std::move(realtimeCapture), method, requestID);
    });
}

void DashboardAutomation::dismissAutomationCompletion() {
    if (auto& task = model_.summaryAutoDismissTask()) task->cancel();
    model_.summaryAutoDismissTask().reset();
    closeTerminalCompletionPanel();
    closeTerminalSession();
    if (!model_.sonatraExecutionState().stage.is<VoiceCaptureStage::AutomationCompleted>()) return;
    model_.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    model_.clearAutomationTexts();
    syncOverlay();
    hidePanels(false);
}

void DashboardAutomation::closeTerminalCompletionPanel() {
    if (!model_.terminalCompletionPanel()) return;
    model_.terminalCompletionPanel()->window->orderOut();
    model_.set_terminalCompletionPanel(std::nullopt);
}

void DashboardAutomation::closeTerminalSession() {
    if (const std::shared_ptr<GhosttyTerminalSession> session = model_.activeGhosttyTerminalSession()) session->close();
    model_.set_activeGhosttyTerminalSession(nullptr);
}

}  // namespace mirelunefeature

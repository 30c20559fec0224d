#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>
#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

namespace mirelunefeature {

namespace {

using keelbase::RemoteCommand;
using keelbase::VoiceCaptureStage;
using pellucor::RemoteButtonPhase;

}  // namespace

// The situations are looked at in a fixed order and the first that holds decides: the error
// panel, the result panel, then the request's stage. While any of them holds every button is
// consumed, bound or not; only an idle or failed request with no panel lets buttons through.
bool MireluneDashboardModel::handleSonatraButtonLockout(RemoteCommand command, RemoteButtonPhase phase) {
    const bool pressed = phase == RemoteButtonPhase::pressed;
    if (sonatraErrorPresentation()) {
        if (pressed && command == RemoteCommand::select) presentSonatraErrorDetails();
        if (pressed && command == RemoteCommand::back) {
            setSonatraErrorPresentation(std::nullopt);
            if (voiceOverlaySync_) voiceOverlaySync_->syncSonatraErrorOverlay();
        }
        return true;
    }
    if (const auto& result = transcriptionResultPresentation()) {
        if (!pressed) return true;
        const auto options = result->options();
        const std::int64_t optionCount = options ? static_cast<std::int64_t>(options->size()) : 0;
        switch (command) {
            case RemoteCommand::up:
                if (selectedOptionIndex() >= 1) setSelectedOptionIndex(selectedOptionIndex() - 1);
                break;
            case RemoteCommand::down:
                if (optionCount > 0 && selectedOptionIndex() < optionCount - 1) setSelectedOptionIndex(selectedOptionIndex() + 1);
                break;
            case RemoteCommand::left:
            case RemoteCommand::back:
                dismissTranscriptionResultOverlay();
                break;
            case RemoteCommand::select:
                if (voiceResultHandling_) voiceResultHandling_->confirmCurrentTranscriptionResult();
                break;
            default:
                break;
        }
        return true;
    }
    const VoiceCaptureStage& stage = sonatraExecutionState().stage;
    if (stage.is<VoiceCaptureStage::Recording>()) {
        // Every other button, its release included, goes to the push-to-talk and toggle machine.
        if (command != RemoteCommand::back) {
            handleActiveRemoteTranscriptionAction(command, phase);
        } else if (pressed) {
            cancelActiveVoiceRequest();
        }
        return true;
    }
    if (stage.is<VoiceCaptureStage::Transcribing>() || stage.is<VoiceCaptureStage::Processing>()) {
        if (pressed && command == RemoteCommand::back) cancelActiveVoiceRequest();
        return true;
    }
    if (const auto* awaiting = std::get_if<VoiceCaptureStage::AwaitingAutomationConfirmation>(&stage.value)) {
        if (pressed && voiceAutomationHandling_) {
            const auto& proposal = pendingAIAutomationProposal();
            if (command == RemoteCommand::back) {
                voiceAutomationHandling_->cancelPendingAIAutomation(awaiting->requestID);
            } else if (command == RemoteCommand::select && proposal && proposal->requestID == awaiting->requestID) {
                voiceAutomationHandling_->confirmPendingAIAutomation(awaiting->requestID);
            }
        }
        return true;
    }
    if (const auto* running = std::get_if<VoiceCaptureStage::AutomationRunning>(&stage.value)) {
        if (pressed && command == RemoteCommand::back && voiceAutomationHandling_) {
            voiceAutomationHandling_->cancelPendingAIAutomation(running->requestID);
        }
        return true;
    }
    if (stage.is<VoiceCaptureStage::AutomationCompleted>()) {
        if (pressed && (command == RemoteCommand::select || command == RemoteCommand::back) && voiceAutomationHandling_) {
            voiceAutomationHandling_->dismissAutomationCompletion();
        }
        return true;
    }
    return false;
}

}  // namespace mirelunefeature

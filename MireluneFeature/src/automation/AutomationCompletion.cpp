#include <mirelunefeature/automation/DashboardAutomation.h>

#include "dashboard/DashboardTasks.h"

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <sonatra/runtime/SecretRedactor.h>

#include <base/Text.h>
#include <platform/Scheduler.h>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;

std::string runLogLine(const DashboardAutomation::ResultDisplay& display) {
    return display.detail ? display.summary + ": " + *display.detail : display.summary;
}

std::string finishedRunText(const DashboardAutomation::RunOutcome& outcome) {
    std::string text = outcome.display.summary;
    if (const std::string detail = outcome.display.detail ? base::trimmed(*outcome.display.detail) : std::string(); !detail.empty()) {
        text = text.empty() ? detail : text + "\n" + detail;
    }
    return text.empty() ? outcome.proposal.proposedInstruction : text;
}

std::optional<std::string> presentWhenVisible(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string trimmedText = base::trimmed(*text);
    if (trimmedText.empty()) return std::nullopt;
    return trimmedText;
}

// The fields a finished run's entry and a failed run's entry both carry.
keelbase::VoiceOperationHistoryEntry automationHistoryEntry(const base::UUID& id, const DashboardAutomation::Proposal& proposal,
                                                            base::Date createdAt) {
    keelbase::VoiceOperationHistoryEntry entry;
    entry.id = id;
    entry.kind = keelbase::VoiceOperationHistoryKind::aiAutomation;
    entry.createdAt = createdAt;
    entry.originalTranscript = proposal.recognizedText;
    entry.cleanedTranscript = proposal.cleanedText;
    entry.modelID = proposal.modelID;
    entry.providerID = proposal.providerID;
    entry.promptDurationMilliseconds = proposal.promptDurationMilliseconds;
    entry.audioRecordingFilename = proposal.audioRecordingFilename;
    return entry;
}

}  // namespace

void DashboardAutomation::completeAIAutomationRun(const RunOutcome& outcome, const DashboardTask& task) {
    releaseRunTask(task);
    if (!isRunning(outcome.requestID)) return;
    model_.set_activeSonatraRequestID(std::nullopt);
    model_.set_activeCUAExecutionID(std::nullopt);
    model_.set_activeVoiceCaptureInputSource(std::nullopt);

    if (const auto& window = outcome.result.terminalWindow) {
        recordFinishedRun(outcome);
        const std::string title = outcome.result.title.value_or(window->title.value_or(outcome.display.summary));
        showTerminalCompletionOverlay(title, *window);
        model_.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
        model_.clearAutomationTexts();
        model_.appendLiveEventLines({runLogLine(outcome.display)});
        hidePanels(true);
        return;
    }
    if (outcome.proposal.method == AIAutomationMethod::scriptAutomation) {
        keelbase::SonatraExecutionState completed;
        completed.stage = keelbase::VoiceCaptureStage::automationCompleted(outcome.requestID);
        model_.set_sonatraExecutionState(std::move(completed));
        model_.set_sonatraAutomationResultSummary(std::nullopt);
        model_.set_sonatraAutomationResultDetail(std::nullopt);
        recordFinishedRun(outcome);
        model_.appendLiveEventLines({runLogLine(outcome.display)});
        syncOverlay();
        return;
    }
    recordFinishedRun(outcome);
    model_.appendLiveEventLines({runLogLine(outcome.display)});
    if (outcome.proposal.method == AIAutomationMethod::computerUse && outcome.result.exitCode == 0) {
        model_.set_sonatraAutomationSuccessMessage("Success");
        model_.set_sonatraAutomationProgressDetail(std::nullopt);
        model_.overlayModel().set_isAutomationConsoleDetailsExpanded(false);
        syncOverlay();
        dashboard::startDelayed(
            model_, *model_.environment().scheduler, platform::Duration{successMessageDuration},
            [this, requestID = outcome.requestID](MireluneDashboardModel& model) {
                if (!isRunning(requestID) || !model.sonatraAutomationSuccessMessage()) return;
                model.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
                model.clearAutomationTexts();
                syncOverlay();
                hidePanels(false);
            },
            true);
        return;
    }
    model_.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    model_.clearAutomationTexts();
    syncOverlay();
    hidePanels(false);
}

void DashboardAutomation::recordFinishedRun(const RunOutcome& outcome) {
    const Proposal& proposal = outcome.proposal;
    if (!model_.voiceOperationHistoryEnabled()) {
        mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(proposal.audioRecordingFilename);
        return;
    }
    keelbase::VoiceOperationHistoryEntry entry = automationHistoryEntry(base::UUID::random(), proposal, model_.environment().scheduler->now());
    entry.polishedText = proposal.proposedInstruction;
    entry.finalText = finishedRunText(outcome);
    entry.modelDisplayName = MireluneDashboardModel::voiceOperationModelDisplayName(proposal.modelID, proposal.providerID, model_.sonatraSettings());
    entry.operationDurationMilliseconds = outcome.durationMilliseconds;
    entry.automationMethod = outcome.result.method;
    entry.automationTaskTitle = proposal.taskTitle ? proposal.taskTitle : outcome.result.title;
    const std::string command = model_.sonatraAutomationCommandText().value_or(outcome.metadata.command);
    entry.automationCommand = base::trimmed(command);
    entry.automationGeneratedCode = presentWhenVisible(model_.sonatraAutomationScriptText() ? model_.sonatraAutomationScriptText() : outcome.metadata.script);
    entry.automationResultSummary = outcome.display.summary;
    entry.automationResultDetail = outcome.display.detail;
    entry.automationExitCode = outcome.result.exitCode;
    model_.recordVoiceOperationHistoryEntry(entry);
}

void DashboardAutomation::failAIAutomationRun(const base::UUID& requestID, const Proposal& proposal, const std::exception& error,
                                              const DashboardTask& task) {
    const std::string message = sonatra::SecretRedactor::redact(MireluneDashboardModel::sonatraFailureMessage(error));
    if (model_.voiceOperationHistoryEnabled()) {
        keelbase::VoiceOperationHistoryEntry entry = automationHistoryEntry(requestID, proposal, model_.environment().scheduler->now());
        entry.failureStatus = keelbase::VoiceOperationHistoryFailureStatus::llmFailure(message);
        model_.recordVoiceOperationHistoryEntry(entry);
    } else {
        mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(proposal.audioRecordingFilename);
    }
    releaseRunTask(task);
    model_.failSonatraRequest(requestID, error);
}

void DashboardAutomation::endCancelledAIAutomationRun(const base::UUID& requestID, const Proposal& proposal, const DashboardTask& task) {
    mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(proposal.audioRecordingFilename);
    if (model_.activeCUAExecutionID() == requestID) model_.set_activeCUAExecutionID(std::nullopt);
    releaseRunTask(task);
}

// A run that ends after a newer one started must not take that run's handle with it, or the
// newer run could no longer be cancelled.
void DashboardAutomation::releaseRunTask(const DashboardTask& task) {
    if (model_.activeAIAutomationTask() == task) model_.activeAIAutomationTask().reset();
}

}  // namespace mirelunefeature

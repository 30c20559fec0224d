/*
 * Ends voice requests that finish without a usable result and holds helpers that other endings
 * share. Both endings check that the request is still the active one, settle the coordinator, keep
 * what they need from the state, then tear it down and publish the final execution state to the
 * overlay. Closing the capture and the streaming session comes last, in a posted task. The order
 * matters because the teardown wipes the proposal, the streaming capture and the request ID that
 * earlier steps read.
 */
#include "dashboard/processing/DashboardRequestProcessing.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceRequestState.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include "VoiceRequestEndings.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/Scheduler.h>

namespace mirelunefeature {

namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;

// The purpose a recording, transcribing or processing stage carries; none for the others.
std::optional<VoiceCapturePurpose> purposeOfStage(const VoiceCaptureStage& stage) {
    // Decided at compile time for each stage type: one with a purpose member yields it, and a new
    // stage type without one falls to nullopt with no edit here.
    return std::visit(
        [](const auto& value) -> std::optional<VoiceCapturePurpose> {
            if constexpr (requires { value.purpose; }) {
                return value.purpose;
            } else {
                return std::nullopt;
            }
        },
        stage.value);
}

// A prompt that is no longer in the settings gets plain "Transcription". With a prompt named Notes
// the log line starts "Transcription (Notes) failed: ".
std::string failureLabel(const std::optional<VoiceCapturePurpose>& purpose, const keelbase::SonatraSettings& settings) {
    if (!purpose) return "Voice capture";
    if (purpose->is<VoiceCapturePurpose::TranscriptionTest>()) return "Transcription test";
    if (purpose->is<VoiceCapturePurpose::AIAutomation>()) return "AI Automation";
    if (const auto* prompt = std::get_if<VoiceCapturePurpose::PromptPostProcessing>(&purpose->value); prompt && prompt->promptID) {
        for (const auto& candidate : settings.prompts) {
            if (candidate.id == *prompt->promptID) return "Transcription (" + candidate.displayName + ")";
        }
    }
    return "Transcription";
}

}  // namespace

keelbase::VoiceOperationHistoryKind historyKindOfPurpose(const VoiceCapturePurpose& purpose) {
    if (purpose.is<VoiceCapturePurpose::PromptPostProcessing>()) return keelbase::VoiceOperationHistoryKind::polishedRecognition;
    if (purpose.is<VoiceCapturePurpose::AIAutomation>()) return keelbase::VoiceOperationHistoryKind::aiAutomation;
    // Transcription tests land here as well, like any purpose not named above.
    return keelbase::VoiceOperationHistoryKind::rawRecognition;
}

void closeRealtimeCapture(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture) {
    if (!capture) return;
    // The lambda captures nothing and takes the session as a parameter, because a coroutine moves
    // its parameters into its frame while the closure is gone after this statement. The session
    // thus lives until its cancel ends, though nobody waits for it.
    [](std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture) -> QCoro::Task<void> { co_await capture->cancel(); }(std::move(capture));
}

void DashboardRequestProcessing::resetRemoteTranscriptionButtonState() {
    if (state_.activeRemoteTranscriptionCommand()) state_.set_activeRemoteTranscriptionCommand(std::nullopt);
    state_.set_remoteTranscriptionPressStartedAt({});
    state_.set_consumedRemoteTranscriptionReleaseCommands({});
}

void DashboardRequestProcessing::updateSonatraStateFromCoordinator() {
    keelbase::SonatraExecutionState state = seams_.coordinator->currentState();
    // A coordinator state without partial text keeps the text already held, so an update does not
    // blank it.
    if (!state.partialText) state.partialText = state_.sonatraExecutionState().partialText;
    // The finishing flag only applies while the stage is still Recording.
    if (!state.stage.is<VoiceCaptureStage::Recording>()) state_.set_isSonatraAudioCollectionFinishing(false);
    state_.set_sonatraExecutionState(std::move(state));
    syncVoiceCaptureOverlay();
}

// Callers must first take out the streaming session and the name of the proposal's recording,
// because both are dropped here without being closed or deleted.
void DashboardRequestProcessing::tearDownEndedVoiceRequest() {
    VoiceRequestState& d = state_;
    d.set_activeSonatraRequestID(std::nullopt);
    d.set_activeCUAExecutionID(std::nullopt);
    d.set_pendingAIAutomationProposal(std::nullopt);
    d.set_isSonatraCapturing(false);
    d.set_isSonatraAudioCollectionFinishing(false);
    d.set_activeVoiceCaptureInputSource(std::nullopt);
    d.set_isSystemMicrophoneVoiceCaptureActive(false);
    d.set_isSiriRemoteMicrophoneCaptureActive(false);
    resetRemoteTranscriptionButtonState();
    d.set_isLocalModelInitializing(false);
    d.set_activeRealtimeCapture(nullptr);
    // The cancel has to come before the slot is emptied, as the task is reached through it.
    if (const auto& task = d.activeRealtimePartialTask()) task->cancel();
    d.set_activeRealtimePartialTask(std::nullopt);
    seams_.restoreSystemAudio();
}

void DashboardRequestProcessing::endCaptureAndCancelRealtime(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture) {
    // After the teardown, so that it never waits for the capture or the streaming service.
    platform::postToMainThread([capture = seams_.capture, alive = liveness_.watch(),
                                realtimeCapture = std::move(realtimeCapture)]() mutable {
        // The capture pointer is borrowed and needs the liveness check; the session is held by
        // this closure and is closed either way.
        if (alive) capture->endCapture();
        closeRealtimeCapture(std::move(realtimeCapture));
    });
}

void DashboardRequestProcessing::completeSonatraRequestWithoutSpeech(const base::UUID& requestID, const VoiceCapturePurpose& purpose,
                                                                     const dashboard::Frames& frames,
                                                                     std::optional<double> speechDurationSeconds,
                                                                     std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture,
                                                                     keelbase::DictationAnalyticsEvent::Source analyticsSource) {
    VoiceRequestState& d = state_;
    // Another request owns the state by now, or none does, so only the session handed in is
    // closed.
    if (d.activeSonatraRequestID() != requestID) {
        closeRealtimeCapture(std::move(realtimeCapture));
        return;
    }
    // A coordinator that refuses the completion is cancelled instead, so that the rest of the
    // ending still runs.
    try {
        seams_.coordinator->complete(requestID);
    } catch (const std::exception&) {
        seams_.coordinator->cancel();
    }

    const std::string asrModelID = d.sonatraSettings().selectedTranscriptionProviderID;
    if (d.voiceOperationHistoryEnabled()) {
        keelbase::VoiceOperationHistoryEntry entry;
        entry.id = requestID;
        entry.kind = historyKindOfPurpose(purpose);
        entry.createdAt = seams_.scheduler->now();
        entry.asrModelID = asrModelID;
        entry.speechDurationSeconds = speechDurationSeconds;
        // The recording is written under the request's ID, which is also the entry's.
        entry.audioRecordingFilename = seams_.writeRecording(frames, requestID);
        entry.failureStatus = keelbase::VoiceOperationHistoryFailureStatus::noSpeechDetected("No speech detected");
        seams_.recordHistoryEntry(entry);
    }
    seams_.recordAnalytics(speechDurationSeconds, asrModelID, analyticsSource, false, "no_speech", std::nullopt);
    // Must come before the teardown, which clears the proposal and with it the file name.
    if (const auto& proposal = d.pendingAIAutomationProposal()) {
        mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(proposal->audioRecordingFilename);
    }
    keelbase::SonatraDebugInfo debugInfo;
    debugInfo.asrModelID = asrModelID;
    debugInfo.hasAudio = !frames.empty();
    d.set_latestDebugInfo(std::move(debugInfo));

    tearDownEndedVoiceRequest();
    d.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    d.set_sonatraAutomationResultSummary(std::nullopt);
    d.set_sonatraAutomationResultDetail(std::nullopt);
    d.set_sonatraAutomationProgressDetail(std::nullopt);
    syncVoiceCaptureOverlay();
    endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

void DashboardRequestProcessing::failSonatraRequest(const base::UUID& requestID, const std::exception& error) {
    VoiceRequestState& d = state_;
    if (d.activeSonatraRequestID() != requestID) return;
    // The message goes into the coordinator, debug info, log, summary and overlay, so it is
    // redacted once here before it spreads.
    const std::string message = sonatra::SecretRedactor::redact(MireluneDashboardModel::sonatraFailureMessage(error));
    // Taken from the stage before the failed state replaces it, because the log line further down
    // still needs the purpose.
    const std::optional<VoiceCapturePurpose> purpose = purposeOfStage(d.sonatraExecutionState().stage);
    seams_.coordinator->fail(requestID, message);
    // Held back until the teardown is over and then published as the final state.
    keelbase::SonatraExecutionState failedState = seams_.coordinator->currentState();

    std::optional<std::string> proposalRecording;
    if (const auto& proposal = d.pendingAIAutomationProposal()) proposalRecording = proposal->audioRecordingFilename;
    // Earlier debug values are kept and only the last error changes, whereas the ending without
    // speech starts from a new record.
    keelbase::SonatraDebugInfo debugInfo = d.latestDebugInfo();
    debugInfo.lastError = message;
    d.set_latestDebugInfo(std::move(debugInfo));
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = d.activeRealtimeCapture();
    tearDownEndedVoiceRequest();
    mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(proposalRecording);

    d.set_sonatraExecutionState(std::move(failedState));
    d.set_sonatraAutomationResultSummary(message);
    d.set_sonatraAutomationResultDetail(std::nullopt);
    d.set_sonatraAutomationProgressDetail(std::nullopt);
    seams_.log({failureLabel(purpose, d.sonatraSettings()) + " failed: " + message});
    syncVoiceCaptureOverlay();
    presentError(mireluneoverlays::SonatraErrorPresentation(message));
    endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

}  // namespace mirelunefeature

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include "VoiceRequestEndings.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/Scheduler.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;

// The purpose a recording, transcribing or processing stage carries; none for the others.
std::optional<VoiceCapturePurpose> purposeOfStage(const VoiceCaptureStage& stage) {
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
    return keelbase::VoiceOperationHistoryKind::rawRecognition;
}

void closeRealtimeCapture(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture) {
    if (!capture) return;
    [](std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture) -> QCoro::Task<void> { co_await capture->cancel(); }(std::move(capture));
}

void MireluneDashboardModel::resetRemoteTranscriptionButtonState() {
    if (activeRemoteTranscriptionCommand()) set_activeRemoteTranscriptionCommand(std::nullopt);
    set_remoteTranscriptionPressStartedAt({});
    set_consumedRemoteTranscriptionReleaseCommands({});
}

void MireluneDashboardModel::updateSonatraStateFromCoordinator() {
    keelbase::SonatraExecutionState state = voiceCoordinator_->currentState();
    if (!state.partialText) state.partialText = sonatraExecutionState().partialText;
    if (!state.stage.is<VoiceCaptureStage::Recording>()) set_isSonatraAudioCollectionFinishing(false);
    set_sonatraExecutionState(std::move(state));
    if (voiceOverlaySync_) voiceOverlaySync_->syncVoiceCaptureOverlay(3.0);
}

void MireluneDashboardModel::tearDownEndedVoiceRequest() {
    set_activeSonatraRequestID(std::nullopt);
    set_activeCUAExecutionID(std::nullopt);
    set_pendingAIAutomationProposal(std::nullopt);
    set_isSonatraCapturing(false);
    set_isSonatraAudioCollectionFinishing(false);
    set_activeVoiceCaptureInputSource(std::nullopt);
    set_isSystemMicrophoneVoiceCaptureActive(false);
    set_isSiriRemoteMicrophoneCaptureActive(false);
    resetRemoteTranscriptionButtonState();
    set_isLocalModelInitializing(false);
    set_activeRealtimeCapture(nullptr);
    if (const auto& task = activeRealtimePartialTask()) task->cancel();
    set_activeRealtimePartialTask(std::nullopt);
    restoreSystemAudioAfterDictation();
}

void MireluneDashboardModel::endCaptureAndCancelRealtime(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture) {
    // After the teardown, so that it never waits for the capture or the streaming service.
    platform::postToMainThread([self = QPointer<MireluneDashboardModel>(this), realtimeCapture = std::move(realtimeCapture)]() mutable {
        if (self) self->audioCaptureController().endCapture();
        closeRealtimeCapture(std::move(realtimeCapture));
    });
}

void MireluneDashboardModel::completeSonatraRequestWithoutSpeech(const base::UUID& requestID, const VoiceCapturePurpose& purpose,
                                                                 const dashboard::Frames& frames,
                                                                 std::optional<double> speechDurationSeconds,
                                                                 std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture,
                                                                 keelbase::DictationAnalyticsEvent::Source analyticsSource) {
    if (activeSonatraRequestID() != requestID) {
        closeRealtimeCapture(std::move(realtimeCapture));
        return;
    }
    try {
        voiceCoordinator_->complete(requestID);
    } catch (const std::exception&) {
        voiceCoordinator_->cancel();
    }

    const std::string asrModelID = sonatraSettings().selectedTranscriptionProviderID;
    if (voiceOperationHistoryEnabled()) {
        keelbase::VoiceOperationHistoryEntry entry;
        entry.id = requestID;
        entry.kind = historyKindOfPurpose(purpose);
        entry.createdAt = scheduler_.now();
        entry.asrModelID = asrModelID;
        entry.speechDurationSeconds = speechDurationSeconds;
        entry.audioRecordingFilename = writeVoiceOperationRecording(frames, requestID);
        entry.failureStatus = keelbase::VoiceOperationHistoryFailureStatus::noSpeechDetected("No speech detected");
        recordVoiceOperationHistoryEntry(entry);
    }
    recordDictationAnalytics(speechDurationSeconds, asrModelID, analyticsSource, false, "no_speech", std::nullopt);
    if (const auto& proposal = pendingAIAutomationProposal()) {
        mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(proposal->audioRecordingFilename);
    }
    keelbase::SonatraDebugInfo debugInfo;
    debugInfo.asrModelID = asrModelID;
    debugInfo.hasAudio = !frames.empty();
    set_latestDebugInfo(std::move(debugInfo));

    tearDownEndedVoiceRequest();
    set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    set_sonatraAutomationResultSummary(std::nullopt);
    set_sonatraAutomationResultDetail(std::nullopt);
    set_sonatraAutomationProgressDetail(std::nullopt);
    if (voiceOverlaySync_) voiceOverlaySync_->syncVoiceCaptureOverlay(3.0);
    endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

void MireluneDashboardModel::failSonatraRequest(const base::UUID& requestID, const std::exception& error) {
    if (activeSonatraRequestID() != requestID) return;
    const std::string message = sonatra::SecretRedactor::redact(sonatraFailureMessage(error));
    const std::optional<VoiceCapturePurpose> purpose = purposeOfStage(sonatraExecutionState().stage);
    voiceCoordinator_->fail(requestID, message);
    keelbase::SonatraExecutionState failedState = voiceCoordinator_->currentState();

    std::optional<std::string> proposalRecording;
    if (const auto& proposal = pendingAIAutomationProposal()) proposalRecording = proposal->audioRecordingFilename;
    modify_latestDebugInfo([&](keelbase::SonatraDebugInfo& info) { info.lastError = message; });
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = activeRealtimeCapture();
    tearDownEndedVoiceRequest();
    mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(proposalRecording);

    set_sonatraExecutionState(std::move(failedState));
    set_sonatraAutomationResultSummary(message);
    set_sonatraAutomationResultDetail(std::nullopt);
    set_sonatraAutomationProgressDetail(std::nullopt);
    appendLiveEventLines({failureLabel(purpose, sonatraSettings()) + " failed: " + message});
    if (voiceOverlaySync_) voiceOverlaySync_->syncVoiceCaptureOverlay(3.0);
    setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation(message));
    if (voiceOverlaySync_) voiceOverlaySync_->syncSonatraErrorOverlay();
    endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

}  // namespace mirelunefeature

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <base/Text.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;

bool isAutomationMethodEnabled(const keelbase::AIAutomationConfiguration& configuration, AIAutomationMethod method) {
    switch (method) {
        case AIAutomationMethod::auto_:
            return configuration.computerUse.isEnabled || configuration.browserUse.isEnabled || configuration.scriptAutomation.isEnabled;
        case AIAutomationMethod::computerUse:
            return configuration.computerUse.isEnabled;
        case AIAutomationMethod::browserUse:
            return configuration.browserUse.isEnabled;
        case AIAutomationMethod::scriptAutomation:
            return configuration.scriptAutomation.isEnabled;
    }
    return false;
}

}  // namespace

std::optional<std::string> MireluneDashboardModel::transcriptionCaptureUnavailableReason() const {
    if (activeSonatraRequestID()) return voicerequest::text("Dashboard.VoiceCaptureAlreadyActiveError");
    const auto* row = voicerequest::catalogueRow(sonatraSettings().selectedTranscriptionProviderID);
    if (!row) return voicerequest::text("Dashboard.ChooseTranscriptionModelError");
    const auto* model = row->backend.localModel();
    if (!model) {
        if (!mirelunestorage::AppPrivacySettings::allowsRemoteASR(defaults_)) {
            return voicerequest::text("Dashboard.RemoteASRDisabledByPrivacyError");
        }
        return std::nullopt;
    }
    const auto state = localTranscriptionModelStates().find(model->id);
    if (state == localTranscriptionModelStates().end() || !state->second.isDownloaded) {
        return voicerequest::text("Dashboard.InstallSelectedLocalModelError");
    }
    if (model->engineType == keelbase::LocalTranscriptionEngineType::whisperCpp && !environment_.whisperLocator.executableURL()) {
        return voicerequest::text("Dashboard.InstallWhisperCPPError");
    }
    return std::nullopt;
}

bool MireluneDashboardModel::beginTranscriptionCapture(std::optional<std::string> promptID, VoiceCaptureInputSource inputSource) {
    if (isTestRecording()) return false;
    dismissTranscriptionResultOverlay();
    if (const auto reason = transcriptionCaptureUnavailableReason()) {
        appendLiveEventLines({*reason});
        set_sonatraAutomationResultSummary(*reason);
        return false;
    }
    const keelbase::SonatraSettings settings = sonatraSettings();
    set_activeSelectedTextPromptProcessingID(std::nullopt);
    set_rawOutputCaptureArmed(false);
    setActiveSelectedTextPromptRequestID(std::nullopt);
    if (activeSelectedTextPromptTask()) activeSelectedTextPromptTask()->cancel();
    activeSelectedTextPromptTask().reset();

    std::string name;
    const auto* prompt = voicerequest::prompt(settings, promptID);
    if (prompt && prompt->mode == keelbase::TranscriptionPromptMode::rewrite) {
        // The source was captured by the trigger; it must still be there and hold text.
        if (!textTargetBeforeRewrite() || base::trimmed(rewriteSourceText().value_or("")).empty()) {
            appendLiveEventLines({"No text field found to rewrite"});
            return false;
        }
        name = prompt->displayName;
    } else {
        clearRewriteCaptureState();
        name = prompt ? prompt->displayName : voicerequest::text("Dashboard.NoneOption");
    }
    armSonatraCapture(keelbase::VoiceCapturePurpose::promptPostProcessing(promptID),
                      voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", name),
                      voicerequest::format("Dashboard.TranscriptionArmedLogFormat", name), inputSource);
    return true;
}

bool MireluneDashboardModel::beginAIAutomationCapture(AIAutomationMethod method, VoiceCaptureInputSource inputSource) {
    if (!mirelunestorage::AppPrivacySettings::allowsAIAutomation(defaults_)) {
        const std::string text = voicerequest::text("Dashboard.AIAutomationDisabledByPrivacyLog");
        appendLiveEventLines({text});
        set_sonatraAutomationResultSummary(text);
        return false;
    }
    if (!isAutomationMethodEnabled(sonatraSettings().automationConfiguration, method)) {
        appendLiveEventLines({voicerequest::text("Dashboard.AIAutomationDisabledLog")});
        return false;
    }
    if (const auto reason = transcriptionCaptureUnavailableReason()) {
        appendLiveEventLines({*reason});
        set_sonatraAutomationResultSummary(*reason);
        return false;
    }
    set_activeAIAutomationMethod(method);
    armSonatraCapture(keelbase::VoiceCapturePurpose::aiAutomation(), std::nullopt,
                      voicerequest::text("Dashboard.AIAutomationCaptureArmedLog"), inputSource);
    return true;
}

void MireluneDashboardModel::armSonatraCapture(keelbase::VoiceCapturePurpose purpose, std::optional<std::string> armedSummary,
                                               const std::string& logMessage, VoiceCaptureInputSource inputSource) {
    if (activeSonatraRequestID()) {
        appendLiveEventLines({"Voice capture is already active"});
        return;
    }
    const base::UUID requestID = base::UUID::random();
    set_activeSonatraRequestID(requestID);
    set_sonatraCaptureFrames({});
    set_activeVoiceCaptureInputSource(inputSource);
    set_voiceCaptureOverlayInputSource(inputSource);

    std::optional<TextInputInjection::TargetApplication> target = systemInput_ ? systemInput_->frontmostTarget() : std::nullopt;
    if (target && systemInput_->isOwnApplication(*target)) target.reset();
    setVoiceCaptureTextInjectionTarget(std::move(target));

    if (pendingSiriRemoteMicrophoneFinishTask()) pendingSiriRemoteMicrophoneFinishTask()->cancel();
    set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    set_latestDebugInfo({});
    set_latestCapturedAudioFrames(std::nullopt);
    set_pendingAIAutomationProposal(std::nullopt);
    set_sonatraAutomationResultSummary(std::move(armedSummary));
    set_isSonatraCapturing(false);
    set_isSonatraAudioCollectionFinishing(false);
    set_isSiriRemoteMicrophoneCaptureActive(false);

    setSonatraErrorPresentation(std::nullopt);
    syncSelectMouseRoutingSuppression();
    if (voiceOverlaySync()) voiceOverlaySync()->syncSonatraErrorOverlay();

    keelbase::VoiceCapturePurpose stagePurpose = purpose;
    keelbase::SonatraExecutionState state;
    state.stage = keelbase::VoiceCaptureStage::recording(requestID, std::move(stagePurpose));
    state.selectedProviderID = sonatraSettings().selectedTranscriptionProviderID;
    set_sonatraExecutionState(std::move(state));
    appendLiveEventLines({logMessage});
    if (summaryAutoDismissTask()) summaryAutoDismissTask()->cancel();
    summaryAutoDismissTask().reset();
    if (voiceOverlaySync()) voiceOverlaySync()->syncVoiceCaptureOverlay(3.0);

    registerArmedRequest(requestID, std::move(purpose));
}

QCoro::Task<void> MireluneDashboardModel::registerArmedRequest(base::UUID requestID, keelbase::VoiceCapturePurpose purpose) {
    const QPointer<MireluneDashboardModel> self(this);
    co_await voicerequest::MainThreadYield{};
    // A request cancelled before its registration must not hold the coordinator for the next one.
    if (!self || activeSonatraRequestID() != requestID) co_return;
    try {
        voiceCoordinator_->beginRecording(requestID, purpose);
    } catch (const std::exception& error) {
        if (activeSonatraRequestID() == requestID) undoRefusedArming();
        appendLiveEventLines({std::string("Voice capture busy: ") + error.what()});
        co_return;
    }
    if (activeSonatraRequestID() == requestID && activeVoiceCaptureInputSource() == VoiceCaptureInputSource::systemMicrophone) {
        beginSystemSonatraAudioCollectionIfArmed();
    }
}

// What a remote-microphone request had started before its registration was refused ends as
// for a cancellation, without its sound: the capture, the streaming session, the muted output.
void MireluneDashboardModel::undoRefusedArming() {
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = activeRealtimeCapture();
    tearDownEndedVoiceRequest();
    set_voiceCaptureOverlayInputSource(std::nullopt);
    if (pendingSiriRemoteMicrophoneFinishTask()) pendingSiriRemoteMicrophoneFinishTask()->cancel();
    set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    set_sonatraCaptureFrames({});
    set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    set_sonatraAutomationResultSummary(std::nullopt);
    if (voiceOverlaySync()) voiceOverlaySync()->syncVoiceCaptureOverlay(3.0);
    endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

}  // namespace mirelunefeature

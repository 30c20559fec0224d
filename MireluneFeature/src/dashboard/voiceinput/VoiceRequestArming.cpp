#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <base/Text.h>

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

std::optional<std::string> DashboardVoiceInput::transcriptionCaptureUnavailableReason() const {
    if (dashboard_.activeSonatraRequestID()) return voicerequest::text("Dashboard.VoiceCaptureAlreadyActiveError");
    const auto* row = voicerequest::catalogueRow(dashboard_.sonatraSettings().selectedTranscriptionProviderID);
    if (!row) return voicerequest::text("Dashboard.ChooseTranscriptionModelError");
    const auto* model = row->backend.localModel();
    if (!model) {
        if (!mirelunestorage::AppPrivacySettings::allowsRemoteASR(*seams_.defaults)) {
            return voicerequest::text("Dashboard.RemoteASRDisabledByPrivacyError");
        }
        return std::nullopt;
    }
    const auto state = dashboard_.localTranscriptionModelStates().find(model->id);
    if (state == dashboard_.localTranscriptionModelStates().end() || !state->second.isDownloaded) {
        return voicerequest::text("Dashboard.InstallSelectedLocalModelError");
    }
    if (model->engineType == keelbase::LocalTranscriptionEngineType::whisperCpp && !seams_.whisperLocator.executableURL()) {
        return voicerequest::text("Dashboard.InstallWhisperCPPError");
    }
    return std::nullopt;
}

bool DashboardVoiceInput::beginTranscriptionCapture(std::optional<std::string> promptID, VoiceCaptureInputSource inputSource) {
    if (dashboard_.isTestRecording()) return false;
    dashboard_.dismissTranscriptionResultOverlay();
    if (const auto reason = transcriptionCaptureUnavailableReason()) {
        dashboard_.appendLiveEventLines({*reason});
        dashboard_.set_sonatraAutomationResultSummary(*reason);
        return false;
    }
    const keelbase::SonatraSettings settings = dashboard_.sonatraSettings();
    dashboard_.set_activeSelectedTextPromptProcessingID(std::nullopt);
    dashboard_.set_rawOutputCaptureArmed(false);
    dashboard_.setActiveSelectedTextPromptRequestID(std::nullopt);
    if (dashboard_.activeSelectedTextPromptTask()) dashboard_.activeSelectedTextPromptTask()->cancel();
    dashboard_.activeSelectedTextPromptTask().reset();

    std::string name;
    const auto* prompt = voicerequest::prompt(settings, promptID);
    if (prompt && prompt->mode == keelbase::TranscriptionPromptMode::rewrite) {
        // The source was captured by the trigger; it must still be there and hold text.
        if (!dashboard_.textTargetBeforeRewrite() || base::trimmed(dashboard_.rewriteSourceText().value_or("")).empty()) {
            dashboard_.appendLiveEventLines({"No text field found to rewrite"});
            return false;
        }
        name = prompt->displayName;
    } else {
        dashboard_.clearRewriteCaptureState();
        name = prompt ? prompt->displayName : voicerequest::text("Dashboard.NoneOption");
    }
    armSonatraCapture(keelbase::VoiceCapturePurpose::promptPostProcessing(promptID),
                      voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", name),
                      voicerequest::format("Dashboard.TranscriptionArmedLogFormat", name), inputSource);
    return true;
}

bool DashboardVoiceInput::beginAIAutomationCapture(AIAutomationMethod method, VoiceCaptureInputSource inputSource) {
    if (!mirelunestorage::AppPrivacySettings::allowsAIAutomation(*seams_.defaults)) {
        const std::string text = voicerequest::text("Dashboard.AIAutomationDisabledByPrivacyLog");
        dashboard_.appendLiveEventLines({text});
        dashboard_.set_sonatraAutomationResultSummary(text);
        return false;
    }
    if (!isAutomationMethodEnabled(dashboard_.sonatraSettings().automationConfiguration, method)) {
        dashboard_.appendLiveEventLines({voicerequest::text("Dashboard.AIAutomationDisabledLog")});
        return false;
    }
    if (const auto reason = transcriptionCaptureUnavailableReason()) {
        dashboard_.appendLiveEventLines({*reason});
        dashboard_.set_sonatraAutomationResultSummary(*reason);
        return false;
    }
    set_activeAIAutomationMethod(method);
    armSonatraCapture(keelbase::VoiceCapturePurpose::aiAutomation(), std::nullopt,
                      voicerequest::text("Dashboard.AIAutomationCaptureArmedLog"), inputSource);
    return true;
}

void DashboardVoiceInput::armSonatraCapture(keelbase::VoiceCapturePurpose purpose, std::optional<std::string> armedSummary,
                                            const std::string& logMessage, VoiceCaptureInputSource inputSource) {
    if (dashboard_.activeSonatraRequestID()) {
        dashboard_.appendLiveEventLines({"Voice capture is already active"});
        return;
    }
    const base::UUID requestID = base::UUID::random();
    dashboard_.set_activeSonatraRequestID(requestID);
    dashboard_.set_sonatraCaptureFrames({});
    dashboard_.set_activeVoiceCaptureInputSource(inputSource);
    dashboard_.set_voiceCaptureOverlayInputSource(inputSource);

    std::optional<TextInputInjection::TargetApplication> target = seams_.systemInput ? seams_.systemInput->frontmostTarget() : std::nullopt;
    if (target && seams_.systemInput->isOwnApplication(*target)) target.reset();
    dashboard_.setVoiceCaptureTextInjectionTarget(std::move(target));

    if (dashboard_.pendingSiriRemoteMicrophoneFinishTask()) dashboard_.pendingSiriRemoteMicrophoneFinishTask()->cancel();
    dashboard_.set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    dashboard_.set_latestDebugInfo({});
    dashboard_.set_latestCapturedAudioFrames(std::nullopt);
    dashboard_.set_pendingAIAutomationProposal(std::nullopt);
    dashboard_.set_sonatraAutomationResultSummary(std::move(armedSummary));
    dashboard_.set_isSonatraCapturing(false);
    dashboard_.set_isSonatraAudioCollectionFinishing(false);
    dashboard_.set_isSiriRemoteMicrophoneCaptureActive(false);

    dashboard_.setSonatraErrorPresentation(std::nullopt);
    dashboard_.syncSelectMouseRoutingSuppression();
    if (dashboard_.voiceOverlaySync()) dashboard_.voiceOverlaySync()->syncSonatraErrorOverlay();

    keelbase::VoiceCapturePurpose stagePurpose = purpose;
    keelbase::SonatraExecutionState state;
    state.stage = keelbase::VoiceCaptureStage::recording(requestID, std::move(stagePurpose));
    state.selectedProviderID = dashboard_.sonatraSettings().selectedTranscriptionProviderID;
    dashboard_.set_sonatraExecutionState(std::move(state));
    dashboard_.appendLiveEventLines({logMessage});
    if (dashboard_.summaryAutoDismissTask()) dashboard_.summaryAutoDismissTask()->cancel();
    dashboard_.summaryAutoDismissTask().reset();
    if (dashboard_.voiceOverlaySync()) dashboard_.voiceOverlaySync()->syncVoiceCaptureOverlay(3.0);

    registerArmedRequest(requestID, std::move(purpose));
}

QCoro::Task<void> DashboardVoiceInput::registerArmedRequest(base::UUID requestID, keelbase::VoiceCapturePurpose purpose) {
    const base::LivenessWatch alive = liveness_.watch();
    co_await voicerequest::MainThreadYield{};
    // A request cancelled before its registration must not hold the coordinator for the next one.
    if (!alive || dashboard_.activeSonatraRequestID() != requestID) co_return;
    try {
        seams_.coordinator->beginRecording(requestID, purpose);
    } catch (const std::exception& error) {
        if (dashboard_.activeSonatraRequestID() == requestID) undoRefusedArming();
        dashboard_.appendLiveEventLines({std::string("Voice capture busy: ") + error.what()});
        co_return;
    }
    if (dashboard_.activeSonatraRequestID() == requestID &&
        dashboard_.activeVoiceCaptureInputSource() == VoiceCaptureInputSource::systemMicrophone) {
        beginSystemSonatraAudioCollectionIfArmed();
    }
}

// What a remote-microphone request had started before its registration was refused ends as
// for a cancellation, without its sound: the capture, the streaming session, the muted output.
void DashboardVoiceInput::undoRefusedArming() {
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = dashboard_.activeRealtimeCapture();
    dashboard_.tearDownEndedVoiceRequest();
    dashboard_.set_voiceCaptureOverlayInputSource(std::nullopt);
    if (dashboard_.pendingSiriRemoteMicrophoneFinishTask()) dashboard_.pendingSiriRemoteMicrophoneFinishTask()->cancel();
    dashboard_.set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    dashboard_.set_sonatraCaptureFrames({});
    dashboard_.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    dashboard_.set_sonatraAutomationResultSummary(std::nullopt);
    if (dashboard_.voiceOverlaySync()) dashboard_.voiceOverlaySync()->syncVoiceCaptureOverlay(3.0);
    dashboard_.endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

}  // namespace mirelunefeature

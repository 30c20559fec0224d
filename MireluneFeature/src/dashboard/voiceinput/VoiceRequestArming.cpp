/*
 * Decides whether a voice request may start and, if so, arms it. The two entry points, for
 * dictation and for automation, check their conditions and then share one arming step, which
 * resets the state of the previous request, publishes a recording stage under a fresh ID and
 * queues the registration with the coordinator. Registration runs later on the main thread and
 * starts collection for the system microphone. If the coordinator refuses, the arming is undone.
 */
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>

#include <base/Text.h>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;

// The automatic choice needs at least one enabled method: with only the browser enabled it is
// allowed, with all three off it is not. An out-of-range value counts as disabled.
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

// An empty result means that capture may start. The checks stop at the first obstacle, so the user
// sees one reason at a time, with an already active request ahead of any model problem.
std::optional<std::string> DashboardVoiceInput::transcriptionCaptureUnavailableReason() const {
    if (activeSonatraRequestID()) return voicerequest::text("Dashboard.VoiceCaptureAlreadyActiveError");
    const auto* row = voicerequest::catalogueRow(sonatraSettings().selectedTranscriptionProviderID);
    if (!row) return voicerequest::text("Dashboard.ChooseTranscriptionModelError");
    const auto* model = row->backend.localModel();
    // A provider without a local model is treated as remote, and the privacy setting is its only
    // condition here.
    if (!model) {
        if (!mirelunestorage::AppPrivacySettings::allowsRemoteASR(*seams_.defaults)) {
            return voicerequest::text("Dashboard.RemoteASRDisabledByPrivacyError");
        }
        return std::nullopt;
    }
    const auto state = localTranscriptionModelStates().find(model->id);
    // A model with no recorded state counts as not downloaded.
    if (state == localTranscriptionModelStates().end() || !state->second.isDownloaded) {
        return voicerequest::text("Dashboard.InstallSelectedLocalModelError");
    }
    // The whisper.cpp engine runs through a separate executable, so a downloaded model alone is
    // not enough.
    if (model->engineType == keelbase::LocalTranscriptionEngineType::whisperCpp && !seams_.whisperLocator.executableURL()) {
        return voicerequest::text("Dashboard.InstallWhisperCPPError");
    }
    return std::nullopt;
}

// Returns true once the request is armed, which is before the coordinator has accepted it. A
// refusal can therefore still follow after a true result.
bool DashboardVoiceInput::beginTranscriptionCapture(std::optional<std::string> promptID, VoiceCaptureInputSource inputSource) {
    if (isTestRecording()) return false;
    seams_.dismissResult();
    if (const auto reason = transcriptionCaptureUnavailableReason()) {
        seams_.log({*reason});
        set_sonatraAutomationResultSummary(*reason);
        return false;
    }
    const keelbase::SonatraSettings settings = sonatraSettings();
    // Traces of an earlier selection or raw-output request are removed first, so they cannot steer
    // this one.
    set_activeSelectedTextPromptProcessingID(std::nullopt);
    set_rawOutputCaptureArmed(false);
    seams_.forgetSelectionRewrite();

    std::string name;
    const auto* prompt = voicerequest::prompt(settings, promptID);
    if (prompt && prompt->mode == keelbase::TranscriptionPromptMode::rewrite) {
        // The source was captured by the trigger; it must still be there and hold text.
        if (!seams_.rewriteTarget.get() || base::trimmed(rewriteSourceText().value_or("")).empty()) {
            seams_.log({"No text field found to rewrite"});
            return false;
        }
        name = prompt->displayName;
    } else {
        // A source captured for an earlier rewrite must not stay attached to a request that does
        // not rewrite.
        seams_.clearRewriteCapture();
        name = prompt ? prompt->displayName : voicerequest::text("Dashboard.NoneOption");
    }
    armSonatraCapture(keelbase::VoiceCapturePurpose::promptPostProcessing(promptID),
                      voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", name),
                      voicerequest::format("Dashboard.TranscriptionArmedLogFormat", name), inputSource);
    return true;
}

// Privacy comes first, then the chosen method, then the same transcription checks as for
// dictation, because the spoken command has to be transcribed too.
bool DashboardVoiceInput::beginAIAutomationCapture(AIAutomationMethod method, VoiceCaptureInputSource inputSource) {
    if (!mirelunestorage::AppPrivacySettings::allowsAIAutomation(*seams_.defaults)) {
        const std::string text = voicerequest::text("Dashboard.AIAutomationDisabledByPrivacyLog");
        seams_.log({text});
        set_sonatraAutomationResultSummary(text);
        return false;
    }
    if (!isAutomationMethodEnabled(sonatraSettings().automationConfiguration, method)) {
        seams_.log({voicerequest::text("Dashboard.AIAutomationDisabledLog")});
        return false;
    }
    if (const auto reason = transcriptionCaptureUnavailableReason()) {
        seams_.log({*reason});
        set_sonatraAutomationResultSummary(*reason);
        return false;
    }
    // Stored only after every check has passed, so a refused attempt leaves the previous method in
    // place.
    set_activeAIAutomationMethod(method);
    armSonatraCapture(keelbase::VoiceCapturePurpose::aiAutomation(), std::nullopt,
                      voicerequest::text("Dashboard.AIAutomationCaptureArmedLog"), inputSource);
    return true;
}

// The order matters: the ID and source are set first, the leftovers are cleared next, and the
// recording stage is published before registration is queued, because collection does not start
// without an active ID and a recording stage.
void DashboardVoiceInput::armSonatraCapture(keelbase::VoiceCapturePurpose purpose, std::optional<std::string> armedSummary,
                                            const std::string& logMessage, VoiceCaptureInputSource inputSource) {
    if (activeSonatraRequestID()) {
        seams_.log({"Voice capture is already active"});
        return;
    }
    // The random ID is what the detached coroutines compare after each wait to learn whether their
    // request is still the current one.
    const base::UUID requestID = base::UUID::random();
    set_activeSonatraRequestID(requestID);
    set_sonatraCaptureFrames({});
    set_activeVoiceCaptureInputSource(inputSource);
    set_voiceCaptureOverlayInputSource(inputSource);

    // The target is the application in front at arming time, not at delivery. When that is this
    // application itself, the target is left empty.
    std::optional<TextInputInjection::TargetApplication> target = seams_.systemInput ? seams_.systemInput->frontmostTarget() : std::nullopt;
    if (target && seams_.systemInput->isOwnApplication(*target)) target.reset();
    seams_.setDeliveryTarget(std::move(target));

    // A finish task left from an earlier remote capture would otherwise wake up and finish this
    // request, since it looks at the current capture flags.
    if (pendingSiriRemoteMicrophoneFinishTask()) pendingSiriRemoteMicrophoneFinishTask()->cancel();
    set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    set_latestDebugInfo({});
    set_latestCapturedAudioFrames(std::nullopt);
    set_pendingAIAutomationProposal(std::nullopt);
    set_sonatraAutomationResultSummary(std::move(armedSummary));
    // Collection returns early while this flag is set, so a leftover true would keep the new
    // request from collecting any audio.
    set_isSonatraCapturing(false);
    set_isSonatraAudioCollectionFinishing(false);
    set_isSiriRemoteMicrophoneCaptureActive(false);

    seams_.clearError();
    seams_.syncButtonRouting();
    if (seams_.overlaySync) seams_.overlaySync->syncSonatraErrorOverlay();

    // Copied because the stage consumes one purpose and the registration below needs another.
    keelbase::VoiceCapturePurpose stagePurpose = purpose;
    keelbase::SonatraExecutionState state;
    state.stage = keelbase::VoiceCaptureStage::recording(requestID, std::move(stagePurpose));
    state.selectedProviderID = sonatraSettings().selectedTranscriptionProviderID;
    set_sonatraExecutionState(std::move(state));
    seams_.log({logMessage});
    seams_.cancelSummaryAutoDismiss();
    if (seams_.overlaySync) seams_.overlaySync->syncVoiceCaptureOverlay(3.0);

    registerArmedRequest(requestID, std::move(purpose));
}

// Yields once before registering, so the arming call returns first and main-thread work already
// queued can run, including a cancellation of this request.
QCoro::Task<void> DashboardVoiceInput::registerArmedRequest(base::UUID requestID, keelbase::VoiceCapturePurpose purpose) {
    const base::LivenessWatch alive = liveness_.watch();
    co_await voicerequest::MainThreadYield{};
    // A request cancelled before its registration must not hold the coordinator for the next one.
    if (!alive || activeSonatraRequestID() != requestID) co_return;
    try {
        seams_.coordinator->beginRecording(requestID, purpose);
    } catch (const std::exception& error) {
        // The arming is undone only if this request is still the active one; otherwise the cleanup
        // would tear down its successor.
        if (activeSonatraRequestID() == requestID) undoRefusedArming();
        seams_.log({std::string("Voice capture busy: ") + error.what()});
        co_return;
    }
    // The remote's microphone has its own entry point for starting collection, which may even run
    // before this registration, so only the system microphone is started from here.
    if (activeSonatraRequestID() == requestID &&
        activeVoiceCaptureInputSource() == VoiceCaptureInputSource::systemMicrophone) {
        beginSystemSonatraAudioCollectionIfArmed();
    }
}

// What a remote-microphone request had started before its registration was refused ends as
// for a cancellation, without its sound: the capture, the streaming session, the muted output.
void DashboardVoiceInput::undoRefusedArming() {
    // Held before the teardown so that the last step can still close the session, whatever has
    // become of the member by then.
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = activeRealtimeCapture();
    seams_.tearDownEndedRequest();
    set_voiceCaptureOverlayInputSource(std::nullopt);
    if (pendingSiriRemoteMicrophoneFinishTask()) pendingSiriRemoteMicrophoneFinishTask()->cancel();
    set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    set_sonatraCaptureFrames({});
    set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    set_sonatraAutomationResultSummary(std::nullopt);
    // Synced after the source, stage and summary are cleared, so the overlay is updated from the
    // idle state.
    if (seams_.overlaySync) seams_.overlaySync->syncVoiceCaptureOverlay(3.0);
    seams_.endCapture(std::move(realtimeCapture));
}

}  // namespace mirelunefeature

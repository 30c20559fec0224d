#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/WavData.h>

#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/ui/SoundEffectPlayer.h>

#include <QPointer>

namespace mirelunefeature {

void MireluneDashboardModel::armSonatraTranscriptionTest() {
    if (activeSonatraRequestID()) {
        appendLiveEventLines({voicerequest::text("Dashboard.VoiceCaptureAlreadyActiveError")});
        return;
    }
    armSonatraCapture(keelbase::VoiceCapturePurpose::transcriptionTest(), voicerequest::text("Dashboard.TranscriptionTestArmedSummary"),
                      voicerequest::text("Dashboard.TranscriptionTestArmedLog"), VoiceCaptureInputSource::systemMicrophone);
}

void MireluneDashboardModel::cancelSonatraTranscriptionTest() {
    if (!activeSonatraRequestID()) return;
    set_pendingAIAutomationProposal(std::nullopt);
    set_activeSelectedTextPromptProcessingID(std::nullopt);
    set_rawOutputCaptureArmed(false);
    set_activeSonatraRequestID(std::nullopt);
    set_isSonatraCapturing(false);
    set_isSonatraAudioCollectionFinishing(false);
    set_activeVoiceCaptureInputSource(std::nullopt);
    set_voiceCaptureOverlayInputSource(std::nullopt);
    setVoiceCaptureTextInjectionTarget(std::nullopt);
    set_isSystemMicrophoneVoiceCaptureActive(false);
    set_isSiriRemoteMicrophoneCaptureActive(false);
    if (pendingSiriRemoteMicrophoneFinishTask()) pendingSiriRemoteMicrophoneFinishTask()->cancel();
    set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    resetRemoteTranscriptionButtonState();
    set_sonatraCaptureFrames({});
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = activeRealtimeCapture();
    set_activeRealtimeCapture(nullptr);
    if (activeRealtimePartialTask()) activeRealtimePartialTask()->cancel();
    set_activeRealtimePartialTask(std::nullopt);
    set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    // Released at once, so that a request armed before the services below end is never dropped.
    voiceCoordinator_->cancel();
    set_sonatraAutomationResultSummary(voicerequest::text("Dashboard.TranscriptionTestCancelledSummary"));
    restoreSystemAudioAfterDictation();
    if (voiceOverlaySync()) voiceOverlaySync()->syncVoiceCaptureOverlay(3.0);
    setSonatraErrorPresentation(std::nullopt);
    syncSelectMouseRoutingSuppression();
    if (voiceOverlaySync()) voiceOverlaySync()->syncSonatraErrorOverlay();

    endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

void MireluneDashboardModel::finishActiveVoiceCaptureIfPossible() { finishSonatraAudioCollectionIfNeeded(std::nullopt); }

void MireluneDashboardModel::playLatestCapturedAudio() {
    const auto& frames = latestCapturedAudioFrames();
    if (!frames || frames->empty()) return;
    auto wav = createWavData(*frames);
    if (!wav) return;
    // Stopped before the new sound is made, so a sound that cannot be made leaves nothing playing.
    if (const auto& playing = activeCapturedAudioSound()) playing->stop();
    auto sound = platform::ui::SoundEffectPlayer::shared().makeSound(std::move(*wav));
    if (!sound || !sound->play()) return;
    set_activeCapturedAudioSound(std::move(sound));
}

double MireluneDashboardModel::latestCapturedAudioDuration() const {
    const auto& frames = latestCapturedAudioFrames();
    return frames ? voiceOperationSpeechDurationSeconds(*frames).value_or(0) : 0;
}

}  // namespace mirelunefeature

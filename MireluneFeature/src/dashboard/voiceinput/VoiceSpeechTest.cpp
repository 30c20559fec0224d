#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/WavData.h>

#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/ui/SoundEffectPlayer.h>

namespace mirelunefeature {

void DashboardVoiceInput::armSonatraTranscriptionTest() {
    if (activeSonatraRequestID()) {
        seams_.log({voicerequest::text("Dashboard.VoiceCaptureAlreadyActiveError")});
        return;
    }
    armSonatraCapture(keelbase::VoiceCapturePurpose::transcriptionTest(), voicerequest::text("Dashboard.TranscriptionTestArmedSummary"),
                      voicerequest::text("Dashboard.TranscriptionTestArmedLog"), VoiceCaptureInputSource::systemMicrophone);
}

void DashboardVoiceInput::cancelSonatraTranscriptionTest() {
    if (!activeSonatraRequestID()) return;
    set_pendingAIAutomationProposal(std::nullopt);
    set_activeSelectedTextPromptProcessingID(std::nullopt);
    set_rawOutputCaptureArmed(false);
    set_activeSonatraRequestID(std::nullopt);
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = seams_.releaseCapture();
    // Released at once, so that a request armed before the services below end is never dropped.
    seams_.coordinator->cancel();
    set_sonatraAutomationResultSummary(voicerequest::text("Dashboard.TranscriptionTestCancelledSummary"));
    set_sonatraAutomationResultIsCancellation(true);
    seams_.restoreOutput();
    if (seams_.overlaySync) seams_.overlaySync->syncVoiceCaptureOverlay(3.0);
    seams_.clearError();
    seams_.syncButtonRouting();
    if (seams_.overlaySync) seams_.overlaySync->syncSonatraErrorOverlay();

    seams_.endCapture(std::move(realtimeCapture));
}

void DashboardVoiceInput::finishActiveVoiceCaptureIfPossible() { seams_.finishCollection(std::nullopt); }

void DashboardVoiceInput::playLatestCapturedAudio() {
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

double DashboardVoiceInput::latestCapturedAudioDuration() const {
    const auto& frames = latestCapturedAudioFrames();
    return frames ? MireluneDashboardModel::voiceOperationSpeechDurationSeconds(*frames).value_or(0) : 0;
}

}  // namespace mirelunefeature

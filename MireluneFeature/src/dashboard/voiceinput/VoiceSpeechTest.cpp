#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/RequestCaptureRelease.h"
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
    if (dashboard_.activeSonatraRequestID()) {
        dashboard_.appendLiveEventLines({voicerequest::text("Dashboard.VoiceCaptureAlreadyActiveError")});
        return;
    }
    armSonatraCapture(keelbase::VoiceCapturePurpose::transcriptionTest(), voicerequest::text("Dashboard.TranscriptionTestArmedSummary"),
                      voicerequest::text("Dashboard.TranscriptionTestArmedLog"), VoiceCaptureInputSource::systemMicrophone);
}

void DashboardVoiceInput::cancelSonatraTranscriptionTest() {
    if (!dashboard_.activeSonatraRequestID()) return;
    dashboard_.set_pendingAIAutomationProposal(std::nullopt);
    dashboard_.set_activeSelectedTextPromptProcessingID(std::nullopt);
    dashboard_.set_rawOutputCaptureArmed(false);
    dashboard_.set_activeSonatraRequestID(std::nullopt);
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = voicerequest::releaseRequestCapture(dashboard_);
    // Released at once, so that a request armed before the services below end is never dropped.
    seams_.coordinator->cancel();
    dashboard_.set_sonatraAutomationResultSummary(voicerequest::text("Dashboard.TranscriptionTestCancelledSummary"));
    dashboard_.set_sonatraAutomationResultIsCancellation(true);
    dashboard_.restoreSystemAudioAfterDictation();
    if (dashboard_.voiceOverlaySync()) dashboard_.voiceOverlaySync()->syncVoiceCaptureOverlay(3.0);
    dashboard_.setSonatraErrorPresentation(std::nullopt);
    dashboard_.syncSelectMouseRoutingSuppression();
    if (dashboard_.voiceOverlaySync()) dashboard_.voiceOverlaySync()->syncSonatraErrorOverlay();

    dashboard_.endCaptureAndCancelRealtime(std::move(realtimeCapture));
}

void DashboardVoiceInput::finishActiveVoiceCaptureIfPossible() { dashboard_.finishSonatraAudioCollectionIfNeeded(std::nullopt); }

void DashboardVoiceInput::playLatestCapturedAudio() {
    const auto& frames = dashboard_.latestCapturedAudioFrames();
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
    const auto& frames = dashboard_.latestCapturedAudioFrames();
    return frames ? MireluneDashboardModel::voiceOperationSpeechDurationSeconds(*frames).value_or(0) : 0;
}

}  // namespace mirelunefeature

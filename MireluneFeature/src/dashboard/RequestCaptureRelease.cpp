#include "dashboard/RequestCaptureRelease.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <sonatra/realtime/RealtimeTranscriptionCapture.h>

namespace mirelunefeature::voicerequest {

std::shared_ptr<sonatra::RealtimeTranscriptionCapture> releaseRequestCapture(MireluneDashboardModel& d) {
    d.set_isSonatraCapturing(false);
    d.set_isSonatraAudioCollectionFinishing(false);
    d.set_activeVoiceCaptureInputSource(std::nullopt);
    d.set_voiceCaptureOverlayInputSource(std::nullopt);
    d.setVoiceCaptureTextInjectionTarget(std::nullopt);
    d.set_isSystemMicrophoneVoiceCaptureActive(false);
    d.set_isSiriRemoteMicrophoneCaptureActive(false);
    if (const auto& task = d.pendingSiriRemoteMicrophoneFinishTask()) task->cancel();
    d.set_pendingSiriRemoteMicrophoneFinishTask(std::nullopt);
    d.resetRemoteTranscriptionButtonState();
    d.set_sonatraCaptureFrames({});
    std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture = d.activeRealtimeCapture();
    d.set_activeRealtimeCapture(nullptr);
    if (const auto& task = d.activeRealtimePartialTask()) task->cancel();
    d.set_activeRealtimePartialTask(std::nullopt);
    d.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    return realtimeCapture;
}

}  // namespace mirelunefeature::voicerequest

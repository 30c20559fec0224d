#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>

#include <keelbase/audio/AudioInputDevice.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <QPointer>

#include <algorithm>

namespace mirelunefeature {

namespace {

sonatra::PCMFrame frameOf(const sondrift::DecodedVoiceAudio& audio) {
    return {base::Bytes(audio.pcm16LittleEndian.begin(), audio.pcm16LittleEndian.end()), audio.sampleRate, audio.channelCount,
            audio.sampleCount};
}

}  // namespace

std::optional<keelbase::AudioInputDevice> MireluneDashboardModel::selectedTranscriptionInputDevice() const {
    std::vector<keelbase::AudioInputDevice> routes;
    for (const auto& route : audioCaptureDebug().availableRoutes) {
        if (route.kind == keelbase::AudioInputRouteKind::systemMicrophone) routes.push_back(route);
    }
    const auto withUID = [&](const std::string& uid) {
        return std::find_if(routes.begin(), routes.end(), [&](const auto& route) { return route.uid == uid; });
    };
    const keelbase::SonatraSettings& settings = sonatraSettings();
    if (settings.selectedTranscriptionInputDeviceID) {
        if (const auto route = withUID(*settings.selectedTranscriptionInputDeviceID); route != routes.end()) return *route;
    }
    for (const auto& uid : settings.transcriptionInputDevicePriority) {
        if (const auto route = withUID(uid); route != routes.end()) return *route;
    }
    if (const auto preferred = std::find_if(routes.begin(), routes.end(), [](const auto& route) { return route.isPreferred; });
        preferred != routes.end()) {
        return *preferred;
    }
    if (routes.empty()) return std::nullopt;
    return routes.front();
}

bool MireluneDashboardModel::startSystemMicrophoneVoiceCaptureIfReady(bool requestRouteRefreshIfMissing) {
    if (!activeSonatraRequestID()) return false;
    if (activeVoiceCaptureInputSource() != VoiceCaptureInputSource::systemMicrophone) return false;
    if (!isSonatraCapturing()) return false;
    if (isSonatraAudioCollectionFinishing()) return false;
    if (isSystemMicrophoneVoiceCaptureActive()) return false;
    if (isSiriRemoteMicrophoneCaptureActive()) return false;

    const auto device = selectedTranscriptionInputDevice();
    if (device && device->kind == keelbase::AudioInputRouteKind::systemMicrophone) {
        set_isSystemMicrophoneVoiceCaptureActive(true);
        audioCaptureController_->selectRoute(device->uid);
        audioCaptureController_->beginCapture();
        return true;
    }
    if (requestRouteRefreshIfMissing) audioCaptureController_->refreshRoutes();
    return false;
}

void MireluneDashboardModel::handleDecodedVoiceAudio(const sondrift::DecodedVoiceAudio& audio) {
    if (!isSonatraCapturing() && activeSonatraRequestID() &&
        activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone) {
        beginSiriRemoteSonatraAudioCollectionIfArmed();
    }

    // A new peak shows at once; without new sound the level falls to 35 % per block.
    const float decayed = voiceCaptureLivePeakLevel() * 0.35f;
    set_voiceCaptureLivePeakLevel(decayed <= audio.peakLevel ? audio.peakLevel : decayed);

    const sonatra::PCMFrame frame = frameOf(audio);
    if (isSonatraCapturing()) {
        modify_sonatraCaptureFrames([&](dashboard::Frames& frames) { frames.push_back(frame); });
        modify_voiceFocusAcceptedFrames([&](dashboard::Frames& frames) { frames.push_back(frame); });
        if (const auto capture = activeRealtimeCapture()) {
            [](std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture, sonatra::PCMFrame frame) -> QCoro::Task<void> {
                co_await capture->append(std::move(frame));
            }(capture, frame);
        }
        if (sonatraSettings().voiceFocusEnabled || sonatraSettings().voiceActivityDetectionGatingEnabled) {
            [](QPointer<MireluneDashboardModel> self, sonatra::PCMFrame frame) -> QCoro::Task<void> {
                if (self) co_await self->processVoiceFocusObserverFrame(std::move(frame));
            }(QPointer<MireluneDashboardModel>(this), frame);
        }
    }
    if (isTestRecording()) {
        modify_testRecordingFrames([&](dashboard::Frames& frames) { frames.push_back(frame); });
        modify_testRecordingAmplitudes([&](std::vector<float>& amplitudes) { amplitudes.push_back(audio.peakLevel); });
    }
}

void MireluneDashboardModel::handleAudioCaptureSnapshot(const sondrift::AudioCaptureDebugSnapshot& snapshot) {
    set_audioCaptureDebug(snapshot);
    if (!snapshot.isCapturing) {
        if (const auto device = selectedTranscriptionInputDevice(); device && device->uid != snapshot.selectedRouteUID) {
            audioCaptureController_->selectRoute(device->uid);
        }
    }
    startSystemMicrophoneVoiceCaptureIfReady(false);
    if (voicePipeline_) voicePipeline_->syncVoiceCaptureOverlay(3.0);
}

void MireluneDashboardModel::refreshAudioRoutes() { audioCaptureController_->refreshRoutes(); }

void MireluneDashboardModel::selectAudioRoute(const std::string& uid) { audioCaptureController_->selectRoute(uid); }

}  // namespace mirelunefeature

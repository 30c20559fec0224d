/*
 * Chooses the microphone a voice request records from and collects the decoded audio blocks. A
 * snapshot from the capture controller is stored first; the route is then chosen from it, a
 * waiting capture started and the overlay synced. Each decoded block passes through one handler,
 * which may first start the remote's collection and then feeds the request, the streaming session
 * and the speech test. Progress is kept in rows that other parts of the dashboard also write, so
 * the methods check those rows on every call.
 */
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>

#include <keelbase/audio/AudioInputDevice.h>
#include <sonatra/realtime/RealtimeTranscriptionCapture.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <algorithm>

namespace mirelunefeature {

namespace {

// Rate, channel count and sample count pass through as the block states them; nothing is resampled
// or mixed here.
sonatra::PCMFrame frameOf(const sondrift::DecodedVoiceAudio& audio) {
    return {base::Bytes(audio.pcm16LittleEndian.begin(), audio.pcm16LittleEndian.end()), audio.sampleRate, audio.channelCount,
            audio.sampleCount};
}

}  // namespace

#define MIRELUNE_VOICE_INPUT_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardVoiceInput, kind, type, name)
MIRELUNE_VOICE_INPUT_PROPERTIES(MIRELUNE_VOICE_INPUT_SETTER)
#undef MIRELUNE_VOICE_INPUT_SETTER

DashboardVoiceInput::DashboardVoiceInput(Seams seams) : seams_(std::move(seams)) {}

DashboardVoiceInput::~DashboardVoiceInput() {
    if (selectedLocalModelStartupPreloadTask_) selectedLocalModelStartupPreloadTask_->cancel();
}

// Order of choice: the selected device, the priority list, the preferred route, then the first
// one; empty when there is no system microphone. With routes A, B (preferred) and C, a selected X
// that is unplugged and priorities Y, C, the result is C: X and Y match nothing, and B is not
// reached.
std::optional<keelbase::AudioInputDevice> DashboardVoiceInput::selectedTranscriptionInputDevice() const {
    std::vector<keelbase::AudioInputDevice> routes;
    for (const auto& route : audioCaptureDebug().availableRoutes) {
        if (route.kind == keelbase::AudioInputRouteKind::systemMicrophone) routes.push_back(route);
    }
    const auto withUID = [&](const std::string& uid) {
        return std::find_if(routes.begin(), routes.end(), [&](const auto& route) { return route.uid == uid; });
    };
    const keelbase::SonatraSettings& settings = sonatraSettings();
    // A selected device that is absent is passed over but stays in the settings, so it wins again
    // once its route is back.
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

// True only when this call began the capture; a capture already running gives false. The checks
// let every snapshot call this without starting a second one.
bool DashboardVoiceInput::startSystemMicrophoneVoiceCaptureIfReady(bool requestRouteRefreshIfMissing) {
    if (!activeSonatraRequestID()) return false;
    if (activeVoiceCaptureInputSource() != VoiceCaptureInputSource::systemMicrophone) return false;
    if (!isSonatraCapturing()) return false;
    if (isSonatraAudioCollectionFinishing()) return false;
    if (isSystemMicrophoneVoiceCaptureActive()) return false;
    if (isSiriRemoteMicrophoneCaptureActive()) return false;

    const auto device = selectedTranscriptionInputDevice();
    if (device && device->kind == keelbase::AudioInputRouteKind::systemMicrophone) {
        // Set before the controller is called, so that a snapshot reported from within these calls
        // finds the flag and does not begin again.
        set_isSystemMicrophoneVoiceCaptureActive(true);
        seams_.audioCapture->selectRoute(device->uid);
        seams_.audioCapture->beginCapture();
        return true;
    }
    // The call still fails; the start is tried again when a snapshot brings the routes. The
    // snapshot handler passes false, so a missing microphone does not make snapshots and refreshes
    // feed each other.
    if (requestRouteRefreshIfMissing) seams_.audioCapture->refreshRoutes();
    return false;
}

void DashboardVoiceInput::handleDecodedVoiceAudio(const sondrift::DecodedVoiceAudio& audio) {
    // Done before the capturing check below, so the block that starts the collection can itself be
    // collected.
    if (!isSonatraCapturing() && activeSonatraRequestID() &&
        activeVoiceCaptureInputSource() == VoiceCaptureInputSource::siriRemoteMicrophone) {
        beginSiriRemoteSonatraAudioCollectionIfArmed();
    }

    // A new peak shows at once; without new sound the level falls to 35 % per block.
    const float decayed = voiceCaptureLivePeakLevel() * 0.35f;
    // From 0.8, a block peaking at 0.1 gives 0.28; the next such block would give 0.098, so 0.1 is
    // shown.
    set_voiceCaptureLivePeakLevel(decayed <= audio.peakLevel ? audio.peakLevel : decayed);

    const sonatra::PCMFrame frame = frameOf(audio);
    if (isSonatraCapturing()) {
        modify_sonatraCaptureFrames([&](dashboard::Frames& frames) { frames.push_back(frame); });
        modify_voiceFocusAcceptedFrames([&](dashboard::Frames& frames) { frames.push_back(frame); });
        if (const auto capture = activeRealtimeCapture()) {
            // Capture and frame are parameters because a coroutine keeps its parameters, while the
            // lambda object is gone after this statement. The task is not awaited, so this handler
            // does not wait for the append.
            [](std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture, sonatra::PCMFrame frame) -> QCoro::Task<void> {
                auto appending = capture->append(std::move(frame));
                co_await std::move(appending);
            }(capture, frame);
        }
        const keelbase::SonatraSettings& settings = sonatraSettings();
        if (settings.voiceFocusEnabled || settings.voiceActivityDetectionGatingEnabled) processVoiceFocusObserverFrame(frame);
    }
    // Independent of the request's collection: one block can go to both. Frames and amplitudes
    // grow together, one amplitude per frame.
    if (isTestRecording()) {
        modify_testRecordingFrames([&](dashboard::Frames& frames) { frames.push_back(frame); });
        modify_testRecordingAmplitudes([&](std::vector<float>& amplitudes) { amplitudes.push_back(audio.peakLevel); });
    }
}

void DashboardVoiceInput::handleAudioCaptureSnapshot(const sondrift::AudioCaptureDebugSnapshot& snapshot) {
    set_audioCaptureDebug(snapshot);
    // The route is corrected only while nothing is captured, and only when it differs, so a
    // snapshot that already shows the chosen route selects nothing.
    if (!snapshot.isCapturing) {
        if (const auto device = selectedTranscriptionInputDevice(); device && device->uid != snapshot.selectedRouteUID) {
            seams_.audioCapture->selectRoute(device->uid);
        }
    }
    startSystemMicrophoneVoiceCaptureIfReady(false);
    if (seams_.pipeline) seams_.pipeline->syncVoiceCaptureOverlay(3.0);
}

void DashboardVoiceInput::refreshAudioRoutes() { seams_.audioCapture->refreshRoutes(); }

void DashboardVoiceInput::selectAudioRoute(const std::string& uid) { seams_.audioCapture->selectRoute(uid); }

}  // namespace mirelunefeature

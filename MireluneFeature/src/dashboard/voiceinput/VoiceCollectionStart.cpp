#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/VoiceOverlaySync.h>

#include <sonatra/engines/cantorel/CantorelSpeakerIsolator.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include <QtConcurrent/QtConcurrentRun>

namespace mirelunefeature {

namespace {

std::string listeningSummary(const keelbase::VoiceCapturePurpose& purpose, const keelbase::SonatraSettings& settings) {
    using keelbase::VoiceCapturePurpose;
    if (purpose.is<VoiceCapturePurpose::TranscriptionTest>()) return voicerequest::text("Dashboard.TranscriptionTestListeningSummary");
    if (purpose.is<VoiceCapturePurpose::AIAutomation>()) return voicerequest::text("Dashboard.ListeningSummary");
    if (const auto* prompted = std::get_if<VoiceCapturePurpose::PromptPostProcessing>(&purpose.value)) {
        // A prompt deleted since arming gives the plain summary.
        if (const auto* prompt = voicerequest::prompt(settings, prompted->promptID)) {
            return voicerequest::format("Dashboard.ListeningPromptFormat", prompt->displayName);
        }
    }
    return voicerequest::text("Dashboard.TranscriptionListeningSummary");
}

}  // namespace

void DashboardVoiceInput::beginSystemSonatraAudioCollectionIfArmed() {
    if (activeVoiceCaptureInputSource() != VoiceCaptureInputSource::systemMicrophone) return;
    set_isSiriRemoteMicrophoneCaptureActive(false);
    beginSonatraAudioCollectionIfArmed();
}

void DashboardVoiceInput::beginSiriRemoteSonatraAudioCollectionIfArmed() {
    if (!activeSonatraRequestID()) return;
    if (activeVoiceCaptureInputSource() != VoiceCaptureInputSource::siriRemoteMicrophone) return;
    set_isSystemMicrophoneVoiceCaptureActive(false);
    set_isSiriRemoteMicrophoneCaptureActive(true);
    beginSonatraAudioCollectionIfArmed();
}

void DashboardVoiceInput::beginSonatraAudioCollectionIfArmed() {
    if (!activeSonatraRequestID()) return;
    const auto recording = voicerequest::recording(sonatraExecutionState().stage);
    if (!recording) return;
    // A second voice-session event or a late decoded block never resets a running capture.
    if (isSonatraCapturing()) return;
    set_isSonatraCapturing(true);
    set_isSonatraAudioCollectionFinishing(false);

    // Emptied before the realtime session is asked for: it takes every frame collected from here on.
    set_sonatraCaptureFrames({});
    set_voiceFocusAcceptedFrames({});
    set_voiceFocusCumulativeMs(0);
    set_vadGatingCumulativeMs(0);
    set_voiceCaptureLivePeakLevel(0);
    set_activeRealtimeCapture(nullptr);
    if (activeRealtimePartialTask()) {
        activeRealtimePartialTask()->cancel();
        set_activeRealtimePartialTask(std::nullopt);
    }
    voiceFocusIsolatorFailedThisCapture_ = false;
    if (const auto isolator = voiceFocusIsolator()) {
        [](std::shared_ptr<sonatra::CantorelSpeakerIsolator> isolator) -> QCoro::Task<void> {
            co_await isolator->reset();
        }(isolator);
    }
    keelbase::SonatraExecutionState state = sonatraExecutionState();
    state.partialText.reset();
    set_sonatraExecutionState(std::move(state));
    set_sonatraAutomationResultSummary(listeningSummary(recording->purpose, sonatraSettings()));

    // The first clean-up of the process would build its patterns and tables while the user waits
    // for the text; the seconds of speech leave time to build them beside the main thread.
    (void)QtConcurrent::run([settings = sonatraSettings()] { sonatra::TranscriptCleanupEngine::prepare(settings); });

    startRealtimeCaptureIfAvailable();
    startSystemMicrophoneVoiceCaptureIfReady(true);
    if (sonatraSettings().muteSystemAudioDuringDictation) seams_.muteOutput();
    if (seams_.overlaySync) seams_.overlaySync->syncVoiceCaptureOverlay(3.0);
}

}  // namespace mirelunefeature

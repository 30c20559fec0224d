#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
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
    if (dashboard_.activeVoiceCaptureInputSource() != VoiceCaptureInputSource::systemMicrophone) return;
    dashboard_.set_isSiriRemoteMicrophoneCaptureActive(false);
    beginSonatraAudioCollectionIfArmed();
}

void DashboardVoiceInput::beginSiriRemoteSonatraAudioCollectionIfArmed() {
    if (!dashboard_.activeSonatraRequestID()) return;
    if (dashboard_.activeVoiceCaptureInputSource() != VoiceCaptureInputSource::siriRemoteMicrophone) return;
    dashboard_.set_isSystemMicrophoneVoiceCaptureActive(false);
    dashboard_.set_isSiriRemoteMicrophoneCaptureActive(true);
    beginSonatraAudioCollectionIfArmed();
}

void DashboardVoiceInput::beginSonatraAudioCollectionIfArmed() {
    if (!dashboard_.activeSonatraRequestID()) return;
    const auto recording = voicerequest::recording(dashboard_.sonatraExecutionState().stage);
    if (!recording) return;
    // A second voice-session event or a late decoded block never resets a running capture.
    if (dashboard_.isSonatraCapturing()) return;
    dashboard_.set_isSonatraCapturing(true);
    dashboard_.set_isSonatraAudioCollectionFinishing(false);

    // Emptied before the realtime session is asked for: it takes every frame collected from here on.
    dashboard_.set_sonatraCaptureFrames({});
    dashboard_.set_voiceFocusAcceptedFrames({});
    set_voiceFocusCumulativeMs(0);
    set_vadGatingCumulativeMs(0);
    set_voiceCaptureLivePeakLevel(0);
    dashboard_.set_activeRealtimeCapture(nullptr);
    if (dashboard_.activeRealtimePartialTask()) {
        dashboard_.activeRealtimePartialTask()->cancel();
        dashboard_.set_activeRealtimePartialTask(std::nullopt);
    }
    voiceFocusIsolatorFailedThisCapture_ = false;
    if (const auto isolator = voiceFocusIsolator()) {
        [](std::shared_ptr<sonatra::CantorelSpeakerIsolator> isolator) -> QCoro::Task<void> {
            co_await isolator->reset();
        }(isolator);
    }
    keelbase::SonatraExecutionState state = dashboard_.sonatraExecutionState();
    state.partialText.reset();
    dashboard_.set_sonatraExecutionState(std::move(state));
    dashboard_.set_sonatraAutomationResultSummary(listeningSummary(recording->purpose, dashboard_.sonatraSettings()));

    // The first clean-up of the process would build its patterns and tables while the user waits
    // for the text; the seconds of speech leave time to build them beside the main thread.
    (void)QtConcurrent::run([settings = dashboard_.sonatraSettings()] { sonatra::TranscriptCleanupEngine::prepare(settings); });

    startRealtimeCaptureIfAvailable();
    startSystemMicrophoneVoiceCaptureIfReady(true);
    if (dashboard_.sonatraSettings().muteSystemAudioDuringDictation) dashboard_.muteSystemAudioForDictation();
    if (dashboard_.voiceOverlaySync()) dashboard_.voiceOverlaySync()->syncVoiceCaptureOverlay(3.0);
}

}  // namespace mirelunefeature

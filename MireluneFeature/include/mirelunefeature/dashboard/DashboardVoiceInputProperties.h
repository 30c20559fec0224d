#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/VoiceCaptureInputSource.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <keelbase/remote/RemoteCommand.h>
#include <pellucor/RemoteButtonPhase.h>
#include <sonatra/audio/PCMFrame.h>
#include <sondrift/AudioCaptureDebugSnapshot.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace keelbase {
struct AudioInputDevice;
struct SonatraSettings;
struct TranscriptionProviderDescriptor;
}  // namespace keelbase
namespace platform::ui {
class Sound;
}
namespace sonatra {
class CantorelSpeakerIsolator;
class RealtimeTranscriptionProvider;
class SonatraCredentialStore;
}  // namespace sonatra
namespace sondrift {
struct DecodedVoiceAudio;
}

namespace mirelunefeature {

// The observable state that only the voice request's input side writes, kept by it and
// re-exposed by the dashboard under the same names; rows as in MIRELUNE_DASHBOARD_PROPERTIES.
#define MIRELUNE_VOICE_INPUT_PROPERTIES(X)                                                                                \
    /* The capture controller's last snapshot: its routes, the selected one and its state. */                           \
    X(stored, sondrift::AudioCaptureDebugSnapshot, audioCaptureDebug, sondrift::AudioCaptureDebugSnapshot::idle({}))     \
    /* The method an automation request was armed with. */                                                              \
    X(stored, keelbase::AIAutomationMethod, activeAIAutomationMethod, keelbase::AIAutomationMethod::auto_)               \
    X(stored, float, voiceCaptureLivePeakLevel, 0)                                                                       \
    /* The speaker isolator that times each frame, and the time it and the voice gate took in this capture. */          \
    X(stored, std::shared_ptr<sonatra::CantorelSpeakerIsolator>, voiceFocusIsolator, nullptr)                            \
    X(stored, std::int64_t, voiceFocusCumulativeMs, 0)                                                                   \
    X(stored, std::int64_t, vadGatingCumulativeMs, 0)                                                                    \
    /* The last capture's audio as it plays, and the microphone test's recording. */                                    \
    X(stored, std::shared_ptr<platform::ui::Sound>, activeCapturedAudioSound, nullptr)

// The voice request's input side, declared by it and forwarded by the dashboard:
// (result, name, parameters, arguments, qualifier).
#define MIRELUNE_VOICE_INPUT_MEMBERS(X)                                                                                            \
    /* The audio routes and the decoded blocks. */                                                                                 \
    X(std::optional<keelbase::AudioInputDevice>, selectedTranscriptionInputDevice, (), (), const)                                  \
    X(bool, startSystemMicrophoneVoiceCaptureIfReady, (bool requestRouteRefreshIfMissing), (requestRouteRefreshIfMissing), )       \
    X(void, handleDecodedVoiceAudio, (const sondrift::DecodedVoiceAudio& audio), (audio), )                                        \
    X(void, handleAudioCaptureSnapshot, (const sondrift::AudioCaptureDebugSnapshot& snapshot), (snapshot), )                       \
    X(void, refreshAudioRoutes, (), (), )                                                                                          \
    X(void, selectAudioRoute, (const std::string& uid), (uid), )                                                                   \
    /* Remote buttons bound to a voice action: a press arms in a task of its own; a press held at */                              \
    /* least remoteTranscriptionHoldThreshold ends the recording at its release, a shorter one */                                  \
    /* leaves it recording until the button is pressed again. */                                                                   \
    X(void, handleRemoteTranscriptionAction,                                                                                       \
      (keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase, std::optional<std::string> promptID),                   \
      (command, phase, std::move(promptID)), )                                                                                     \
    X(void, handleRemoteAIAutomationAction,                                                                                        \
      (keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase, keelbase::AIAutomationMethod method),                   \
      (command, phase, method), )                                                                                                  \
    /* True when the event belongs to the button that armed the request now recording. */                                         \
    X(bool, handleActiveRemoteTranscriptionAction, (keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase),           \
      (command, phase), )                                                                                                          \
    X(void, completeActiveRemoteTranscriptionCapture, (std::optional<keelbase::RemoteCommand> preservingConsumedReleaseFor),       \
      (preservingConsumedReleaseFor), )                                                                                            \
    /* The shortcuts and the status menu; the finish operations tell whether they ended a recording. */                           \
    X(QCoro::Task<void>, handleRawOutputShortcut, (), (), )                                                                        \
    X(bool, finishActiveRawOutputVoiceCaptureIfPossible, (), (), )                                                                 \
    X(void, handleAIAutomationShortcut, (keelbase::AIAutomationMethod method), (method), )                                         \
    X(bool, finishActiveAIAutomationShortcutVoiceCaptureIfPossible, (keelbase::AIAutomationMethod method), (method), )             \
    X(bool, finishActivePromptShortcutVoiceCaptureIfPossible, (const std::string& promptID), (promptID), )                         \
    X(bool, isRawOutputVoiceCaptureActive, (), (), const)                                                                          \
    X(std::optional<keelbase::AIAutomationMethod>, activeAIAutomationVoiceCaptureMethod, (), (), const)                            \
    /* The prompt of the prompt request that records, transcribes or processes. */                                                 \
    X(std::optional<std::string>, activePromptPostProcessingPromptID, (), (), const)                                               \
    /* Arming: the localised reason why no request can start now, and the three ways in. */                                        \
    X(std::optional<std::string>, transcriptionCaptureUnavailableReason, (), (), const)                                            \
    X(bool, beginTranscriptionCapture, (std::optional<std::string> promptID, VoiceCaptureInputSource inputSource),                 \
      (std::move(promptID), inputSource), )                                                                                        \
    X(bool, beginAIAutomationCapture, (keelbase::AIAutomationMethod method, VoiceCaptureInputSource inputSource),                  \
      (method, inputSource), )                                                                                                     \
    X(void, armSonatraCapture,                                                                                                     \
      (keelbase::VoiceCapturePurpose purpose, std::optional<std::string> armedSummary, const std::string& logMessage,              \
       VoiceCaptureInputSource inputSource),                                                                                       \
      (std::move(purpose), std::move(armedSummary), logMessage, inputSource), )                                                    \
    /* The speech test of the voice settings, and the last capture's audio. */                                                     \
    X(void, armSonatraTranscriptionTest, (), (), )                                                                                 \
    X(void, cancelSonatraTranscriptionTest, (), (), )                                                                              \
    X(void, finishActiveVoiceCaptureIfPossible, (), (), )                                                                          \
    X(void, playLatestCapturedAudio, (), (), )                                                                                     \
    X(double, latestCapturedAudioDuration, (), (), const)                                                                          \
    /* Audio collection starts once per request, from the source it was armed with. */                                             \
    X(void, beginSystemSonatraAudioCollectionIfArmed, (), (), )                                                                    \
    X(void, beginSiriRemoteSonatraAudioCollectionIfArmed, (), (), )                                                                \
    X(void, beginSonatraAudioCollectionIfArmed, (), (), )                                                                          \
    /* The remote's microphone ends after its queued packets are decoded, waiting up to 10 × 50 ms */                              \
    /* for a first frame that is still on its way. */                                                                              \
    X(void, completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain, (), (), )                                               \
    X(QCoro::Task<void>, waitForSiriRemoteVoiceFramesToArriveIfNeeded, (DashboardTask task), (std::move(task)), )                  \
    X(void, finishSiriRemoteSonatraAudioCollectionIfNeeded, (), (), )                                                              \
    /* Times each captured frame through the speaker isolator; its decisions are not applied. */                                   \
    X(QCoro::Task<void>, processVoiceFocusObserverFrame, (sonatra::PCMFrame frame), (std::move(frame)), )                          \
    /* The streaming session of the selected speech provider, when it offers one and may be used; */                               \
    /* a cloud session sends the keys in `credentials`, read beforehand off the main thread. */                                    \
    X(std::shared_ptr<sonatra::RealtimeTranscriptionProvider>, makeRealtimeTranscriptionProvider,                                  \
      (const keelbase::TranscriptionProviderDescriptor& descriptor, const keelbase::SonatraSettings& settings,                     \
       std::shared_ptr<const sonatra::SonatraCredentialStore> credentials),                                                        \
      (descriptor, settings, std::move(credentials)), )                                                                            \
    X(void, startRealtimeCaptureIfAvailable, (), (), )                                                                             \
    /* The selected on-device model loaded at the first load, and again half a second after the */                                 \
    /* choice of it or of its switch changed; the task of the last start. */                                                       \
    X(QCoro::Task<void>, preloadSelectedLocalModelIfNeeded, (), (), )                                                              \
    X(const std::optional<DashboardTask>&, selectedLocalModelStartupPreloadTask, (), (), const)
#define MIRELUNE_VOICE_INPUT_MEMBER_DECLARATION(result, name, parameters, arguments, qualifier) result name parameters qualifier;

}  // namespace mirelunefeature

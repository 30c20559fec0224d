#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>

#include <utility>

namespace mirelunefeature {

// The voice request's observable rows that several of the dashboard's capability objects read
// and write (the input side, the processing, the prompts' shortcuts): (type, name), each a row of
// the dashboard's property table under the same name.
#define MIRELUNE_VOICE_REQUEST_SHARED_PROPERTIES(X)                                          \
    X(keelbase::SonatraSettings, sonatraSettings)                                           \
    X(keelbase::SonatraExecutionState, sonatraExecutionState)                               \
    X(keelbase::SonatraDebugInfo, latestDebugInfo)                                          \
    X(std::optional<dashboard::Frames>, latestCapturedAudioFrames)                          \
    X(std::optional<sonatra::SonatraAutomationProposal>, pendingAIAutomationProposal)       \
    X(dashboard::OptionalText, sonatraAutomationResultSummary)                              \
    X(dashboard::OptionalText, sonatraAutomationResultDetail)                               \
    X(dashboard::OptionalText, sonatraAutomationProgressDetail)                             \
    X(bool, voiceOperationHistoryEnabled)                                                   \
    X(bool, isLocalModelInitializing)                                                       \
    X(dashboard::OptionalText, selectedTextBeforeRewrite)                                   \
    X(dashboard::OptionalText, focusedFieldTextBeforeRewrite)                               \
    X(bool, isSelectionBasedRewrite)                                                        \
    X(dashboard::OptionalText, rewriteSourceText)                                           \
    X(dashboard::OptionalText, activeSelectedTextPromptProcessingID)                        \
    X(bool, rawOutputCaptureArmed)                                                          \
    X(dashboard::OptionalSource, activeVoiceCaptureInputSource)                             \
    X(keelbase::AIAutomationMethod, activeAIAutomationMethod)                               \
    X(bool, isSiriRemoteMicrophoneCaptureActive)                                            \
    X(std::optional<keelbase::RemoteCommand>, activeRemoteTranscriptionCommand)             \
    X(dashboard::PressTimes, remoteTranscriptionPressStartedAt)                             \
    X(dashboard::Commands, consumedRemoteTranscriptionReleaseCommands)                      \
    X(dashboard::Frames, sonatraCaptureFrames)                                              \
    X(dashboard::Frames, voiceFocusAcceptedFrames)                                          \
    X(std::int64_t, voiceFocusCumulativeMs)                                                 \
    X(std::int64_t, vadGatingCumulativeMs)                                                  \
    X(std::shared_ptr<sonatra::RealtimeTranscriptionCapture>, activeRealtimeCapture)        \
    X(dashboard::OptionalTask, activeRealtimePartialTask)                                   \
    X(dashboard::OptionalUUID, activeSonatraRequestID)                                      \
    X(bool, isSonatraCapturing)                                                             \
    X(bool, isSonatraAudioCollectionFinishing)                                              \
    X(bool, isSystemMicrophoneVoiceCaptureActive)                                           \
    X(dashboard::OptionalUUID, activeCUAExecutionID)

// Those rows as one object reaches them: a read and an assignment each, which signal as the
// keeper's own. The dashboard's keeps them in its table (DashboardVoiceRequestState); a test's
// may hold them itself. Main thread.
class VoiceRequestState {
public:
    virtual ~VoiceRequestState() = default;

#define MIRELUNE_VOICE_REQUEST_STATE_ROW(type, name) \
    virtual const type& name() const = 0;            \
    virtual void set_##name(type value) = 0;
    MIRELUNE_VOICE_REQUEST_SHARED_PROPERTIES(MIRELUNE_VOICE_REQUEST_STATE_ROW)
#undef MIRELUNE_VOICE_REQUEST_STATE_ROW
};

}  // namespace mirelunefeature

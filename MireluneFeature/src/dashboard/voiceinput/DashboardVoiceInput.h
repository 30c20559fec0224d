#pragma once

#include <mirelunefeature/settings/ProviderCredentials.h>
#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardVoiceInputProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/VoiceRequestTimings.h>

#include "dashboard/ObservedRow.h"

#include <sonatra/engines/whisper/WhisperCPPExecutableLocator.h>

#include <base/LivenessToken.h>
#include <base/UUID.h>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Scheduler;
class UserDefaults;
}  // namespace platform
namespace sonatra {
class CantorelPackage;
class LocalTranscriptionEngineStore;
class RealtimeTranscriptionCapture;
class SonatraTranscriptionCoordinator;
class SonatraWebSocketConnector;
}  // namespace sonatra
namespace sondrift {
class SiriRemoteAudioCaptureController;
}

namespace mirelunefeature {

class DashboardSystemInput;
class DashboardVoicePipeline;
class VoiceOverlaySync;

// The rows of the dashboard's state that voice input reads, or writes beside the processing, the
// delivery, the overlays and the prompts' shortcuts: (kind, type, name). Each is a seam of its
// name, which voice input reads (`read`), also assigns (`assigned`) or also changes in place
// (`modified`) under that name.
#define MIRELUNE_VOICE_INPUT_SHARED_ROWS(X)                                                        \
    X(read, keelbase::SonatraSettings, sonatraSettings)                                            \
    X(read, dashboard::ModelStates, localTranscriptionModelStates)                                 \
    X(read, bool, isTestRecording)                                                                 \
    X(modified, dashboard::Frames, testRecordingFrames)                                            \
    X(modified, std::vector<float>, testRecordingAmplitudes)                                       \
    X(assigned, keelbase::SonatraExecutionState, sonatraExecutionState)                            \
    X(assigned, dashboard::OptionalUUID, activeSonatraRequestID)                                   \
    X(assigned, bool, isSonatraCapturing)                                                          \
    X(assigned, bool, isSonatraAudioCollectionFinishing)                                           \
    X(assigned, bool, isSystemMicrophoneVoiceCaptureActive)                                        \
    X(assigned, bool, isSiriRemoteMicrophoneCaptureActive)                                         \
    X(assigned, dashboard::OptionalSource, activeVoiceCaptureInputSource)                          \
    X(assigned, dashboard::OptionalSource, voiceCaptureOverlayInputSource)                         \
    X(modified, dashboard::Frames, sonatraCaptureFrames)                                           \
    X(modified, dashboard::Frames, voiceFocusAcceptedFrames)                                       \
    X(assigned, std::shared_ptr<sonatra::RealtimeTranscriptionCapture>, activeRealtimeCapture)     \
    X(assigned, dashboard::OptionalTask, activeRealtimePartialTask)                                \
    X(assigned, dashboard::OptionalTask, pendingSiriRemoteMicrophoneFinishTask)                    \
    X(assigned, std::optional<keelbase::RemoteCommand>, activeRemoteTranscriptionCommand)          \
    X(assigned, dashboard::PressTimes, remoteTranscriptionPressStartedAt)                          \
    X(assigned, dashboard::Commands, consumedRemoteTranscriptionReleaseCommands)                   \
    X(assigned, dashboard::OptionalText, sonatraAutomationResultSummary)                           \
    X(assigned, bool, sonatraAutomationResultIsCancellation)                                       \
    X(assigned, keelbase::SonatraDebugInfo, latestDebugInfo)                                       \
    X(assigned, std::optional<dashboard::Frames>, latestCapturedAudioFrames)                       \
    X(assigned, std::optional<sonatra::SonatraAutomationProposal>, pendingAIAutomationProposal)    \
    X(assigned, dashboard::OptionalText, activeSelectedTextPromptProcessingID)                     \
    X(assigned, bool, rawOutputCaptureArmed)                                                       \
    X(assigned, dashboard::OptionalText, selectedTextBeforeRewrite)                                \
    X(assigned, dashboard::OptionalText, focusedFieldTextBeforeRewrite)                            \
    X(assigned, dashboard::OptionalText, rewriteSourceText)                                        \
    X(assigned, bool, isSelectionBasedRewrite)
#define MIRELUNE_VOICE_INPUT_SHARED_ROW_SEAM(kind, type, name) ObservedRow<type> name;
#define MIRELUNE_VOICE_INPUT_SHARED_ROW_read(type, name) \
    const type& name() const { return seams_.name.get(); }
#define MIRELUNE_VOICE_INPUT_SHARED_ROW_assigned(type, name) \
    MIRELUNE_VOICE_INPUT_SHARED_ROW_read(type, name)          \
    void set_##name(type value) { seams_.name.set(std::move(value)); }
#define MIRELUNE_VOICE_INPUT_SHARED_ROW_modified(type, name) \
    MIRELUNE_VOICE_INPUT_SHARED_ROW_assigned(type, name)      \
    void modify_##name(const std::function<void(type&)>& change) { seams_.name.modify(change); }
#define MIRELUNE_VOICE_INPUT_SHARED_ROW_ACCESSORS(kind, type, name) MIRELUNE_VOICE_INPUT_SHARED_ROW_##kind(type, name)

// The voice request's input side: the remote's buttons and the shortcuts that arm a request, the
// arming and the speech test, the start of the collection from the system microphone or the
// remote's, the decoded blocks collected, the remote's drain at its release, the streaming session
// beside the collection, the speaker isolator that times each frame, and the preload of the
// selected on-device model. It keeps the rows that only it writes (MIRELUNE_VOICE_INPUT_PROPERTIES)
// and signals their changes, and reaches the rows it shares (MIRELUNE_VOICE_INPUT_SHARED_ROWS) and
// everything else through the seams it is made with; where a collection ends it hands over to
// the processing. It also keeps the isolator's creation, the preload task, the timings of the
// capture being finished and the liveness its tasks check. Its tasks do nothing once it has
// gone. Main thread.
class DashboardVoiceInput final : public QObject {
    Q_OBJECT

public:
    struct Seams {
        platform::UserDefaults* defaults = nullptr;  // the privacy switches
        platform::Scheduler* scheduler = nullptr;
        sondrift::SiriRemoteAudioCaptureController* audioCapture = nullptr;
        sonatra::SonatraTranscriptionCoordinator* coordinator = nullptr;
        DashboardSystemInput* systemInput = nullptr;  // none: no target application and no rewrite source
        sonatra::WhisperCPPExecutableLocator whisperLocator;  // whether the whisper.cpp models can run
        // The streaming sessions' keys, read for each session, and the maker of their connectors
        // (none: over the system's TLS settings).
        bridge::RequestCredentialsReader readCredentials;
        std::function<std::shared_ptr<sonatra::SonatraWebSocketConnector>()> makeWebSocketConnector;
        std::shared_ptr<sonatra::CantorelPackage> cantorelPackage;  // the isolator's; none takes the process's
        MIRELUNE_VOICE_INPUT_SHARED_ROWS(MIRELUNE_VOICE_INPUT_SHARED_ROW_SEAM)
        std::function<void(std::vector<std::string> lines)> log;  // the live event log
        // The overlays: the panels' sync, and the pipeline they are laid out through.
        VoiceOverlaySync* overlaySync = nullptr;  // none: the panels are not synced
        DashboardVoicePipeline* pipeline = nullptr;  // none: a new snapshot is not shown
        // What arming withdraws: the result panel, the error panel (the buttons' routing
        // following), the auto-dismiss of the last summary and the selection rewrite.
        std::function<void()> dismissResult;
        std::function<void()> clearError;
        std::function<void()> syncButtonRouting;
        std::function<void()> cancelSummaryAutoDismiss;
        std::function<void()> forgetSelectionRewrite;  // its request id and task
        std::function<void(bool playSound)> cancelSelectionRewrite;  // while it processes
        // The delivery: the application the request was armed over, the field a rewrite works
        // on (read and assigned), and the rewrite's capture state dropped.
        std::function<void(std::optional<TextInputInjection::TargetApplication>)> setDeliveryTarget;
        ObservedRow<std::optional<TextInputInjection::TextTarget>> rewriteTarget;
        std::function<void()> clearRewriteCapture;
        // The processing, which takes over where a collection ends or a request is abandoned.
        std::function<void(std::optional<keelbase::RemoteCommand> preservingConsumedReleaseFor)> finishCollection;
        std::function<void()> cancelRequest;
        std::function<void()> tearDownEndedRequest;
        std::function<void(std::shared_ptr<sonatra::RealtimeTranscriptionCapture>)> endCapture;
        std::function<std::shared_ptr<sonatra::RealtimeTranscriptionCapture>()> releaseCapture;
        std::function<void()> resetButtonState;
        // The default output, silenced while a capture runs when the settings ask, and restored.
        std::function<void()> muteOutput;
        std::function<void()> restoreOutput;
        // The on-device models: their engines and the loaded ones shown.
        std::function<std::shared_ptr<sonatra::LocalTranscriptionEngineStore>()> engineStore;
        std::function<void()> showLoadedModels;
    };

    explicit DashboardVoiceInput(Seams seams);
    // The preload task is cancelled.
    ~DashboardVoiceInput() override;
    DashboardVoiceInput(const DashboardVoiceInput&) = delete;
    DashboardVoiceInput& operator=(const DashboardVoiceInput&) = delete;

    MIRELUNE_VOICE_INPUT_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_VOICE_INPUT_MEMBERS(MIRELUNE_VOICE_INPUT_MEMBER_DECLARATION)

    // The stages of the capture being finished, stamped from the release on (by the remote's
    // drain, else by the processing's stop), until the processing takes them over.
    VoiceRequestTimings& finishingRequestTimings() { return finishingRequestTimings_; }

    // The selected on-device model's preload at the first load, and after a change of it or of
    // its switch.
    void startSelectedLocalModelStartupPreloadIfNeeded();
    void scheduleSelectedLocalModelStartupPreloadIfNeeded(const keelbase::SonatraSettings& previousSettings);

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    QCoro::Task<void> armRemoteRequest(keelbase::RemoteCommand command, std::optional<std::string> promptID,
                                       std::optional<keelbase::AIAutomationMethod> method);
    QCoro::Task<void> registerArmedRequest(base::UUID requestID, keelbase::VoiceCapturePurpose purpose);
    void undoRefusedArming();
    bool captureRewriteSource(keelbase::RemoteCommand command);
    QCoro::Task<void> runRealtimeSession(keelbase::TranscriptionProviderDescriptor row, keelbase::SonatraSettings settings, base::UUID requestID);
    QCoro::Task<void> readRealtimePartialResults(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture, base::UUID requestID,
                                                 DashboardTask task);
    void startPreloadTask(bool afterDebounce);
    MIRELUNE_VOICE_INPUT_SHARED_ROWS(MIRELUNE_VOICE_INPUT_SHARED_ROW_ACCESSORS)

    Seams seams_;
    MIRELUNE_VOICE_INPUT_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    // One isolator creation at a time; a failed one is not tried again before the next capture.
    bool isCreatingVoiceFocusIsolator_ = false;
    bool voiceFocusIsolatorFailedThisCapture_ = false;
    std::optional<DashboardTask> selectedLocalModelStartupPreloadTask_;
    VoiceRequestTimings finishingRequestTimings_;
    // Watched by the tasks, which may outlive this object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

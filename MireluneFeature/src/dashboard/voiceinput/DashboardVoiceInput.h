#pragma once

#include <mirelunefeature/settings/ProviderCredentials.h>
#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/DashboardVoiceInputProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/VoiceCaptureInputSource.h>
#include <mirelunefeature/dashboard/VoiceRequestTimings.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <keelbase/remote/RemoteCommand.h>
#include <pellucor/RemoteButtonPhase.h>
#include <sonatra/audio/PCMFrame.h>
#include <sonatra/engines/whisper/WhisperCPPExecutableLocator.h>

#include <base/LivenessToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace keelbase {
struct AudioInputDevice;
struct SonatraSettings;
struct TranscriptionProviderDescriptor;
}  // namespace keelbase
namespace platform {
class Scheduler;
class UserDefaults;
}  // namespace platform
namespace sonatra {
class CantorelPackage;
class RealtimeTranscriptionCapture;
class RealtimeTranscriptionProvider;
class SonatraCredentialStore;
class SonatraTranscriptionCoordinator;
class SonatraWebSocketConnector;
}  // namespace sonatra
namespace sondrift {
struct AudioCaptureDebugSnapshot;
class SiriRemoteAudioCaptureController;
struct DecodedVoiceAudio;
}  // namespace sondrift

namespace mirelunefeature {

class DashboardSystemInput;
class MireluneDashboardModel;

// The voice request's input side: the remote's buttons and the shortcuts that arm a request, the
// arming and the speech test, the start of the collection from the system microphone or the
// remote's, the decoded blocks collected, the remote's drain at its release, the streaming session
// beside the collection, the speaker isolator that times each frame, and the preload of the
// selected on-device model. The request's state is the dashboard's observable properties, read
// and written through it; this object keeps the isolator's creation, the preload task, the
// timings of the capture being finished and the liveness its tasks check. Where a collection
// ends it hands over to the dashboard's processing. The dashboard's members of the same names
// delegate here and say what each does. Owned by the dashboard, which outlives it; its tasks do
// nothing once it has gone. Main thread.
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
    };

    DashboardVoiceInput(MireluneDashboardModel& dashboard, Seams seams);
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

    MireluneDashboardModel& dashboard_;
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

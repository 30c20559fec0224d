#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardRequestProcessingMembers.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/VoiceRequestTimings.h>
#include <mirelunefeature/settings/ProviderCredentials.h>

#include <keelbase/analytics/DictationAnalyticsEvent.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <keelbase/remote/RemoteCommand.h>
#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <base/CancellationToken.h>
#include <base/LivenessToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <exception>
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
class LocalTranscriptionEngineStore;
class RealtimeTranscriptionCapture;
class RealtimeTranscriptionProvider;
class SonatraCredentialStore;
class SonatraHTTPClient;
class SonatraTranscriptionCoordinator;
class TranscriptCleanupEngine;
}  // namespace sonatra
namespace sondrift {
class SiriRemoteAudioCaptureController;
}

namespace mirelunefeature {

class VoiceAutomationHandling;
class VoiceOverlaySync;
class VoiceRequestState;
class VoiceResultHandling;

// The voice request's processing, from the end of its collection to one of its endings: the
// speech check, on-device or cloud transcription, cleanup, the prompt and the hand-over of the
// finished text to the delivery, history and analytics; the request without speech, the failed
// one and the cancelled one. It keeps the processing task; the request's observable rows, which
// the input side and the prompts' shortcuts also write, it reads and writes through the shared
// request state, and it reaches the panels, the delivery, the automation, the history and the
// input side through its seams, all of which it needs but those said to be optional. The
// dashboard forwards its members under the same names. Its going cancels the task, which then
// does nothing more. Main thread.
class DashboardRequestProcessing final {
public:
    struct Seams {
        platform::Scheduler* scheduler = nullptr;
        platform::UserDefaults* defaults = nullptr;  // the cloud-speech privacy switch and the cancel sound's
        sonatra::SonatraTranscriptionCoordinator* coordinator = nullptr;
        sonatra::TranscriptCleanupEngine* cleanup = nullptr;
        sondrift::SiriRemoteAudioCaptureController* capture = nullptr;
        std::shared_ptr<VoiceRequestState> state;
        bridge::RequestCredentialsReader readCredentials;  // the cloud providers' keys
        std::function<std::shared_ptr<sonatra::SonatraHTTPClient>()> httpClient;
        std::function<std::shared_ptr<sonatra::LocalTranscriptionEngineStore>()> engineStore;  // made on the first call
        // The streaming session of a cloud provider, when it offers one and may be used; none
        // (or no seam) transcribes in one request.
        std::function<std::shared_ptr<sonatra::RealtimeTranscriptionProvider>(
            const keelbase::TranscriptionProviderDescriptor&, const keelbase::SonatraSettings&,
            std::shared_ptr<const sonatra::SonatraCredentialStore>)>
            makeRealtimeProvider;
        // The request's panels, where its finished text goes and its automation side; none: that
        // side is left out.
        VoiceOverlaySync* overlays = nullptr;
        VoiceResultHandling* delivery = nullptr;
        VoiceAutomationHandling* automation = nullptr;
        // The error panel's presentation (none withdraws it); the panel is synced afterwards.
        std::function<void(std::optional<mireluneoverlays::SonatraErrorPresentation>)> presentError;
        std::function<void(std::vector<std::string> lines)> log;
        // The default output written back after a capture silenced it.
        std::function<void()> restoreSystemAudio;
        // The stages of the capture being finished, which the input side stamps until the
        // processing takes them over.
        std::function<VoiceRequestTimings&()> finishingTimings;
        // The cancel's share of the input side: the capture's flags, sources and frames cleared
        // and the streaming session handed back (RequestCaptureRelease).
        std::function<std::shared_ptr<sonatra::RealtimeTranscriptionCapture>()> releaseCapture;
        // A selection rewrite runs, which a cancel ends in the request's place; and the rewrite's
        // and the automation's tasks that a cancelled request ends.
        std::function<bool()> isRewritingSelection;
        std::function<void()> cancelSideTasks;
        // The history and the usage analytics: the recording saved while the history is on, and
        // written whatever it says (its name; none when nothing was written), an entry recorded,
        // one dictation counted.
        std::function<std::optional<std::string>(const dashboard::Frames&, const base::UUID&)> saveHistoryAudio;
        std::function<std::optional<std::string>(const dashboard::Frames&, const base::UUID&)> writeRecording;
        std::function<void(const keelbase::VoiceOperationHistoryEntry&)> recordHistoryEntry;
        std::function<void(std::optional<double> durationSeconds, const std::string& asrModel, keelbase::DictationAnalyticsEvent::Source,
                           bool success, std::optional<std::string> failureReason, const std::optional<std::string>& outputText)>
            recordAnalytics;
    };

    explicit DashboardRequestProcessing(Seams seams);
    ~DashboardRequestProcessing();
    DashboardRequestProcessing(const DashboardRequestProcessing&) = delete;
    DashboardRequestProcessing& operator=(const DashboardRequestProcessing&) = delete;

    MIRELUNE_REQUEST_PROCESSING_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

private:
    // One request's processing task, from its first step to its end.
    class Run;

    void syncVoiceCaptureOverlay();
    void presentError(std::optional<mireluneoverlays::SonatraErrorPresentation> presentation);

    Seams seams_;
    VoiceRequestState& state_;
    // The task of the last stop, cancelled with its request.
    std::optional<DashboardTask> processingTask_;
    // Watched by the task and the steps posted for later, which may outlive this object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

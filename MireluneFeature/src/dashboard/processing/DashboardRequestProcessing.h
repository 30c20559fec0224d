#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/VoiceRequestTimings.h>
#include <mirelunefeature/settings/ProviderCredentials.h>

#include <keelbase/analytics/DictationAnalyticsEvent.h>
#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <keelbase/remote/RemoteCommand.h>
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

namespace platform {
class Scheduler;
class UserDefaults;
}  // namespace platform
namespace sonatra {
class LocalTranscriptionEngineStore;
class RealtimeTranscriptionCapture;
class SonatraHTTPClient;
class SonatraTranscriptionCoordinator;
class TranscriptCleanupEngine;
}  // namespace sonatra
namespace sondrift {
class SiriRemoteAudioCaptureController;
}

namespace mirelunefeature {

class MireluneDashboardModel;
class VoiceAutomationHandling;
class VoiceOverlaySync;
class VoiceResultHandling;

// The voice request's processing, from the end of its collection to one of its endings: the
// speech check, on-device or cloud transcription, cleanup, the prompt and the hand-over of the
// finished text to the delivery, history and analytics; the request without speech, the failed
// one and the cancelled one. The request's observable state is the dashboard's, read and written
// through it; this object keeps the processing task, and reaches the panels, the delivery and the
// automation through its seams. The dashboard's members of the same names delegate here and say
// what each does. Owned by the dashboard, which outlives it; its going cancels the task, which
// then does nothing more. Main thread.
class DashboardRequestProcessing final {
public:
    struct Seams {
        platform::Scheduler* scheduler = nullptr;
        platform::UserDefaults* defaults = nullptr;  // the cloud-speech privacy switch and the cancel sound's
        sonatra::SonatraTranscriptionCoordinator* coordinator = nullptr;
        sonatra::TranscriptCleanupEngine* cleanup = nullptr;
        sondrift::SiriRemoteAudioCaptureController* capture = nullptr;
        bridge::RequestCredentialsReader readCredentials;  // the cloud providers' keys
        std::function<std::shared_ptr<sonatra::SonatraHTTPClient>()> httpClient;
        std::function<std::shared_ptr<sonatra::LocalTranscriptionEngineStore>()> engineStore;  // made on the first call
        // The request's panels, where its finished text goes and its automation side; none: that
        // side is left out.
        VoiceOverlaySync* overlays = nullptr;
        VoiceResultHandling* delivery = nullptr;
        VoiceAutomationHandling* automation = nullptr;
        // The stages of the capture being finished, which the input side stamps until the
        // processing takes them over.
        std::function<VoiceRequestTimings&()> finishingTimings;
    };

    DashboardRequestProcessing(MireluneDashboardModel& dashboard, Seams seams);
    ~DashboardRequestProcessing();
    DashboardRequestProcessing(const DashboardRequestProcessing&) = delete;
    DashboardRequestProcessing& operator=(const DashboardRequestProcessing&) = delete;

    void finishSonatraAudioCollectionIfNeeded(std::optional<keelbase::RemoteCommand> preservingConsumedReleaseFor);
    const std::optional<DashboardTask>& activeVoiceRequestProcessingTask() const { return processingTask_; }
    void updateSonatraStateFromCoordinator();
    void completeSonatraRequestWithoutSpeech(const base::UUID& requestID, const keelbase::VoiceCapturePurpose& purpose,
                                             const dashboard::Frames& frames, std::optional<double> speechDurationSeconds,
                                             std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture,
                                             keelbase::DictationAnalyticsEvent::Source analyticsSource);
    void failSonatraRequest(const base::UUID& requestID, const std::exception& error);
    void cancelActiveVoiceRequest();
    void resetRemoteTranscriptionButtonState();
    QCoro::Task<sonatra::TranscriptionResult> transcribeSonatraFrames(dashboard::Frames frames, bool allowsRealtime,
                                                                     base::CancellationToken token);
    void awaitLocalModelInitializationIfNeeded(const std::string& providerID);
    // The teardown that a no-speech ending and a failure share (and the input side's ends).
    void tearDownEndedVoiceRequest();
    // Ends the capture and closes the streaming session after what is queued now; the capture
    // only while this lives.
    void endCaptureAndCancelRealtime(std::shared_ptr<sonatra::RealtimeTranscriptionCapture> realtimeCapture);

private:
    // One request's processing task, from its first step to its end.
    class Run;

    void syncVoiceCaptureOverlay();

    MireluneDashboardModel& dashboard_;
    Seams seams_;
    // The task of the last stop, cancelled with its request.
    std::optional<DashboardTask> processingTask_;
    // Watched by the task and the steps posted for later, which may outlive this object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/remote/RemoteCommand.h>
#include <pellucor/RemoteButtonPhase.h>
#include <sonatra/audio/PCMFrame.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <string>

namespace mirelunefeature {

// What the dashboard asks of the voice request road: arming and collecting a request's audio, the
// remote-bound requests and the overlay it keeps. The dashboard declares these members under the same names
// and forwards to this port. Main thread.
class DashboardVoicePipeline {
public:
    virtual ~DashboardVoicePipeline() = default;

    virtual void configureOverlayModelHandlers() = 0;
    virtual void beginSonatraAudioCollectionIfArmed() = 0;
    virtual void beginSiriRemoteSonatraAudioCollectionIfArmed() = 0;
    virtual QCoro::Task<void> preloadSelectedLocalModelIfNeeded() = 0;
    virtual QCoro::Task<void> processVoiceFocusObserverFrame(sonatra::PCMFrame frame) = 0;
    virtual void completeActiveSiriRemoteTranscriptionCaptureAfterDecoderDrain() = 0;
    virtual void handleRemoteTranscriptionAction(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase,
                                                 std::optional<std::string> promptID) = 0;
    virtual void handleRemoteAIAutomationAction(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase,
                                                keelbase::AIAutomationMethod method) = 0;
    virtual void populateOverlayModel() = 0;
    virtual void syncTranscriptionResultOverlay() = 0;
    virtual void syncSonatraErrorOverlay() = 0;
    virtual void confirmCurrentTranscriptionResult() = 0;
    virtual void armSonatraTranscriptionTest() = 0;
    virtual void syncVoiceCaptureOverlay(double dismissDuration) = 0;
};

}  // namespace mirelunefeature

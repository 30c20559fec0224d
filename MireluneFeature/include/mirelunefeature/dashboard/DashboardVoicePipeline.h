#pragma once

#include <keelbase/remote/RemoteCommand.h>
#include <pellucor/RemoteButtonPhase.h>

namespace mirelunefeature {

// What the dashboard asks of the voice request road beyond its own members: the overlay it
// keeps. The dashboard declares these members under the same names and forwards to this port.
// Main thread.
class DashboardVoicePipeline {
public:
    virtual ~DashboardVoicePipeline() = default;

    virtual void configureOverlayModelHandlers() = 0;
    virtual void populateOverlayModel() = 0;
    virtual void syncTranscriptionResultOverlay() = 0;
    virtual void syncSonatraErrorOverlay() = 0;
    virtual void confirmCurrentTranscriptionResult() = 0;
    virtual void syncVoiceCaptureOverlay(double dismissDuration) = 0;
};

}  // namespace mirelunefeature

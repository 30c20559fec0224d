#pragma once

#include <keelbase/remote/RemoteCommand.h>
#include <pellucor/RemoteButtonPhase.h>

namespace mirelunefeature {

// What the dashboard asks of the voice request's panels beyond VoiceOverlaySync: their handlers
// on the overlay model, its copy of the request and the result and error panels. The overlays
// implement it, unless the environment made a stand-in. Main thread.
class DashboardVoicePipeline {
public:
    virtual ~DashboardVoicePipeline() = default;

    virtual void configureOverlayModelHandlers() = 0;
    virtual void populateOverlayModel() = 0;
    virtual void syncTranscriptionResultOverlay() = 0;
    virtual void syncSonatraErrorOverlay() = 0;
    virtual void syncVoiceCaptureOverlay(double dismissDuration) = 0;
};

}  // namespace mirelunefeature

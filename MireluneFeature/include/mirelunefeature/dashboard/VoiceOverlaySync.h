#pragma once

namespace mirelunefeature {

// The capture, text and error panels of a voice request, kept in step with the dashboard's
// state. The overlay side installs the implementation when the dashboard is made; without one
// the request runs with no panels. Main thread.
class VoiceOverlaySync {
public:
    virtual ~VoiceOverlaySync() = default;

    // Shows, updates or hides the capture panels for the current stage; a finished request's
    // summary stays up for `dismissDuration` seconds.
    virtual void syncVoiceCaptureOverlay(double dismissDuration) = 0;
    // Puts the error panel on the target screens while an error presentation is set, else
    // closes it.
    virtual void syncSonatraErrorOverlay() = 0;
    virtual void refreshVoiceCaptureOverlayLayout() = 0;
};

}  // namespace mirelunefeature

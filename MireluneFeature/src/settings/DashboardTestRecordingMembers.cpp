/*
 * Ties the dashboard model to the microphone test. makeTestRecording gives the test access to the
 * model's scheduler, capture controller, playing sound and panels, and relays its change signal as
 * the model's own. The macro lists forward the listed properties and members to testRecording_.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/ObservedRow.h"
#include "settings/DashboardTestRecording.h"

#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/ui/SoundEffectPlayer.h>

namespace mirelunefeature {

std::unique_ptr<DashboardTestRecording> MireluneDashboardModel::makeTestRecording() {
    DashboardTestRecording::Seams seams;
    seams.scheduler = &scheduler_;
    // Gives access to the model's own field, not a sound of the test's own, so stopping the test
    // playback stops whatever sound the field holds then, including one set elsewhere.
    seams.sound = MIRELUNE_OBSERVED_ROW_OF(this, std::shared_ptr<platform::ui::Sound>, activeCapturedAudioSound);
    seams.beginCapture = [this] {
        // A capture that is already running is used as it is, not begun a second time.
        if (!audioCaptureController().isCapturing()) audioCaptureController().beginCapture();
    };
    seams.endCapture = [this] { audioCaptureController().endCapture(); };
    seams.clearPanels = [this] {
        hideVoiceCaptureOverlayPanels(false);
        dismissTranscriptionResultOverlay();
    };
    auto recording = std::make_unique<DashboardTestRecording>(std::move(seams));
    connect(recording.get(), &DashboardTestRecording::changed, this, &MireluneDashboardModel::changed);
    return recording;
}

#define MIRELUNE_DASHBOARD_TEST_RECORDING_PROPERTY(kind, type, name, initial) \
    MIRELUNE_FORWARDED_PROPERTY(MireluneDashboardModel, testRecording_, type, name)
MIRELUNE_TEST_RECORDING_PROPERTIES(MIRELUNE_DASHBOARD_TEST_RECORDING_PROPERTY)
#undef MIRELUNE_DASHBOARD_TEST_RECORDING_PROPERTY

#define MIRELUNE_DASHBOARD_TEST_RECORDING_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, testRecording_, result, name, parameters, arguments, qualifier)
MIRELUNE_TEST_RECORDING_MEMBERS(MIRELUNE_DASHBOARD_TEST_RECORDING_MEMBER)
#undef MIRELUNE_DASHBOARD_TEST_RECORDING_MEMBER

}  // namespace mirelunefeature

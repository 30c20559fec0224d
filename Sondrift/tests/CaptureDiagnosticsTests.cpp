#include <sondrift/AudioCaptureDebugSnapshot.h>
#include <sondrift/MireluneAudioIdentity.h>
#include <sondrift/SondriftService.h>

#include <sondrift/testing/SondriftTexts.h>

#include <gtest/gtest.h>

#include <string>

namespace sondrift {
namespace {

using keelbase::AudioInputDevice;
using keelbase::AudioInputRouteKind;

using testing::text;

// The capture controller's usual list: the remote's virtual microphone first.
const std::vector<AudioInputDevice> usualRoutes = {
    {std::string(MireluneAudioIdentity::deviceUID), std::string(MireluneAudioIdentity::deviceName),
     std::string(MireluneAudioIdentity::deviceUID), 1, 0, 16000, true, AudioInputRouteKind::siriRemoteVirtualMicrophone},
    {"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio", "alsa_input.pci-0000_00_1f.3.analog-stereo", 2, 0,
     48000, false, AudioInputRouteKind::systemMicrophone},
};

TEST(CaptureDiagnosticsTest, IdleSnapshots) {
    const AudioCaptureDebugSnapshot none = AudioCaptureDebugSnapshot::idle({});
    EXPECT_EQ(none, (AudioCaptureDebugSnapshot{.status = text("Sondrift.DriverNotInstalledStatus")}));

    const AudioCaptureDebugSnapshot usual = AudioCaptureDebugSnapshot::idle(usualRoutes);
    EXPECT_EQ(usual, (AudioCaptureDebugSnapshot{.status = text("Sondrift.ReadyStatus"),
                                                .selectedRouteName = "Mirelune Microphone",
                                                .selectedRouteUID = "com.mirelune.AudioDevice",
                                                .availableRoutes = usualRoutes}));
}

TEST(CaptureDiagnosticsTest, SnapshotsDifferInAnyFieldAndInRouteOrder) {
    const AudioCaptureDebugSnapshot usual = AudioCaptureDebugSnapshot::idle(usualRoutes);
    AudioCaptureDebugSnapshot reordered = usual;
    std::swap(reordered.availableRoutes[0], reordered.availableRoutes[1]);
    EXPECT_NE(usual, reordered);
    AudioCaptureDebugSnapshot failed = usual;
    failed.lastError = "";
    EXPECT_NE(usual, failed) << "an empty error is still an error";
    AudioCaptureDebugSnapshot louder = usual;
    louder.lastPeakLevel = 0.5f;
    EXPECT_NE(usual, louder);
}

TEST(CaptureDiagnosticsTest, ServiceSnapshot) {
    const SondriftSnapshot snapshot = SondriftService().makeSnapshot();
    EXPECT_EQ(snapshot, (SondriftSnapshot{
                            text("Sondrift.ServiceSummary"),
                            {{"orvantix-microphone", text("Sondrift.SuggestedRouteName"), text("Sondrift.SuggestedRouteDetail"), true}},
                            {text("Sondrift.ConstraintDriverInstall"), text("Sondrift.ConstraintSharedMemory"),
                             text("Sondrift.ConstraintNoExternalDriver")}}));
}

}  // namespace
}  // namespace sondrift

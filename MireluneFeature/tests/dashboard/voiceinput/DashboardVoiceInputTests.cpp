/*
 * Drives the dashboard model through a test harness to check how voice input picks a microphone,
 * starts a capture and takes in decoded audio. The shared fixture writes routes, settings and
 * request state straight into the model, so a test can set up a situation without running the
 * steps that normally lead to it. Start calls, snapshots and audio blocks then go in, and the
 * model's properties or the harness's recorded calls show the outcome. Work that is queued takes
 * effect only after a settle or drain, so those calls stand between an action and its check. The
 * last test sends a generated WAV recording through the harness microphone.
 */
#include "DashboardTestSupport.h"

#include <keelbase/audio/AudioInputDevice.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <platform/testing/Testing.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace mirelunefeature {
namespace {

using keelbase::AudioInputDevice;
using keelbase::AudioInputRouteKind;
using testing::DashboardHarness;

// One string serves as id, name and uid, so the uid a test compares identifies the route in every
// field.
AudioInputDevice route(std::string uid, bool preferred, AudioInputRouteKind kind = AudioInputRouteKind::systemMicrophone) {
    AudioInputDevice device;
    device.id = uid;
    device.name = uid;
    // The move comes last because id and name are copied from the same string.
    device.uid = std::move(uid);
    device.isPreferred = preferred;
    device.kind = kind;
    return device;
}

// Builds silent 16-bit mono audio with two bytes per sample: the default 320 samples give 640
// bytes, or 20 ms at 16000 Hz. The peak is set separately from the zeroed PCM, so a test controls
// the level without shaping a waveform.
sondrift::DecodedVoiceAudio block(float peak, std::int64_t samples = 320) {
    sondrift::DecodedVoiceAudio audio;
    audio.pcm16LittleEndian.assign(static_cast<std::size_t>(samples) * 2, 0);
    audio.sampleRate = 16000;
    audio.channelCount = 1;
    audio.sampleCount = samples;
    audio.peakLevel = peak;
    return audio;
}

class DashboardVoiceInputTest : public ::testing::Test {
protected:
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();

    // Installs an idle snapshot directly in the model, so the offered routes need not match the
    // devices of the harness microphone.
    void offerRoutes(std::vector<AudioInputDevice> routes) {
        sondrift::AudioCaptureDebugSnapshot snapshot = sondrift::AudioCaptureDebugSnapshot::idle(std::move(routes));
        dashboard.set_audioCaptureDebug(snapshot);
    }
    // Works on a copy of the current settings, so everything except the two device fields stays as
    // it was.
    void chooseDevice(std::optional<std::string> selected, std::vector<std::string> priority) {
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.selectedTranscriptionInputDeviceID = std::move(selected);
        settings.transcriptionInputDevicePriority = std::move(priority);
        dashboard.set_sonatraSettings(settings);
    }
    // Sets only the request ID, source and capturing flag. The finishing and active-capture flags
    // keep their values, so a test that changed them has to reset them itself.
    void armSystemMicrophoneRequest() {
        dashboard.set_activeSonatraRequestID(base::UUID::random());
        dashboard.set_activeVoiceCaptureInputSource(VoiceCaptureInputSource::systemMicrophone);
        dashboard.set_isSonatraCapturing(true);
    }
};

TEST_F(DashboardVoiceInputTest, TheSelectedMicrophoneFallsFromTheChoiceToThePriorityToThePreferredRoute) {
    struct Case {
        const char* name;
        std::optional<std::string> selected;
        std::vector<std::string> priority;
        std::optional<std::string> chosen;
    };
    // For "selection gone", no offered route has the uid "gone", so the choice moves on to the
    // priority list and finds A. With no usable selection and an empty priority list, the
    // preferred route B wins.
    const Case cases[] = {
        {"nothing chosen", std::nullopt, {}, "B"},
        {"priority", std::nullopt, {"A"}, "A"},
        {"selection over priority", "B", {"A"}, "B"},
        {"selection gone", "gone", {"A"}, "A"},
        {"the remote is never chosen", "remote", {}, "B"},
    };
    // The remote stands first and is marked preferred, so a choice by position or preference alone
    // would pick it.
    offerRoutes({route("remote", true, AudioInputRouteKind::siriRemoteVirtualMicrophone), route("A", false), route("B", true)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseDevice(c.selected, c.priority);
        const auto device = dashboard.selectedTranscriptionInputDevice();
        EXPECT_EQ(device ? std::optional(device->uid) : std::nullopt, c.chosen);
    }
    // The last case left "remote" selected, so even an explicit selection gives no device when the
    // remote is the only route.
    offerRoutes({route("remote", true, AudioInputRouteKind::siriRemoteVirtualMicrophone)});
    EXPECT_FALSE(dashboard.selectedTranscriptionInputDevice());
    // With no selection, priority or preferred route left, the expected device is A, the first one
    // offered.
    offerRoutes({route("A", false), route("C", false)});
    chooseDevice(std::nullopt, {});
    EXPECT_EQ(dashboard.selectedTranscriptionInputDevice()->uid, "A");
}

TEST_F(DashboardVoiceInputTest, TheSystemMicrophoneStartsOnlyWhenEveryGateIsOpen) {
    struct Case {
        const char* name;
        void (*close)(MireluneDashboardModel&);
    };
    // Each entry closes one gate and leaves the others open, so a start that slips through points
    // to the one check that failed.
    const Case gates[] = {
        {"no request", [](MireluneDashboardModel& d) { d.set_activeSonatraRequestID(std::nullopt); }},
        {"remote source", [](MireluneDashboardModel& d) { d.set_activeVoiceCaptureInputSource(VoiceCaptureInputSource::siriRemoteMicrophone); }},
        {"not capturing", [](MireluneDashboardModel& d) { d.set_isSonatraCapturing(false); }},
        {"finishing", [](MireluneDashboardModel& d) { d.set_isSonatraAudioCollectionFinishing(true); }},
        {"already active", [](MireluneDashboardModel& d) { d.set_isSystemMicrophoneVoiceCaptureActive(true); }},
        {"remote capture active", [](MireluneDashboardModel& d) { d.set_isSiriRemoteMicrophoneCaptureActive(true); }},
    };
    // A usable route is present throughout, so no refusal below can come from a missing
    // microphone.
    offerRoutes({route("A", true)});
    for (const Case& gate : gates) {
        SCOPED_TRACE(gate.name);
        // All six conditions are opened again before one is closed, since the model is shared by
        // the passes. Closing the gate before this reset would undo it.
        armSystemMicrophoneRequest();
        dashboard.set_isSonatraAudioCollectionFinishing(false);
        dashboard.set_isSystemMicrophoneVoiceCaptureActive(false);
        dashboard.set_isSiriRemoteMicrophoneCaptureActive(false);
        gate.close(dashboard);
        EXPECT_FALSE(dashboard.startSystemMicrophoneVoiceCaptureIfReady(true));
    }
    // The last pass left the remote capture flag set, so it has to be cleared here. The finishing
    // flag is still false from that pass's own reset.
    armSystemMicrophoneRequest();
    dashboard.set_isSiriRemoteMicrophoneCaptureActive(false);
    dashboard.set_isSystemMicrophoneVoiceCaptureActive(false);
    EXPECT_TRUE(dashboard.startSystemMicrophoneVoiceCaptureIfReady(false));
    EXPECT_TRUE(dashboard.isSystemMicrophoneVoiceCaptureActive());
}

TEST_F(DashboardVoiceInputTest, WithoutARouteTheRoutesAreRefreshedOnceAndTheNextSnapshotStartsCapture) {
    // Emptying the device list and settling first keeps earlier route work out of the count taken
    // below.
    harness.microphone->setDevices({});
    harness.settle();
    armSystemMicrophoneRequest();
    // The remote cannot be selected, so this one route counts as having no microphone at all.
    offerRoutes({route("remote", true, AudioInputRouteKind::siriRemoteVirtualMicrophone)});
    const int listingsBefore = harness.microphone->deviceListCount();
    EXPECT_FALSE(dashboard.startSystemMicrophoneVoiceCaptureIfReady(true));
    // The refresh is asked of the capture controller, so its queue is drained before the listings
    // are counted again.
    dashboard.audioCaptureController().drain();
    EXPECT_GT(harness.microphone->deviceListCount(), listingsBefore);
    harness.settle();
    EXPECT_FALSE(dashboard.isSystemMicrophoneVoiceCaptureActive());

    // Capture is not requested again from here on: the request armed above is still waiting, and
    // the snapshot with the new device starts it.
    harness.microphone->setDevices({platform::MicrophoneDevice{"mic-a", "Desk microphone", true}});
    dashboard.refreshAudioRoutes();
    harness.settle();
    EXPECT_TRUE(dashboard.isSystemMicrophoneVoiceCaptureActive());
    // The exact list also shows that the earlier refused attempt started no device.
    EXPECT_EQ(harness.microphone->startedUIDs(), std::vector<std::string>{"mic-a"});
}

// A silent block multiplies the level by 0.35: 0.8 becomes 0.28, then 0.098. The next step would
// be about 0.034, so the louder peak of 0.5 replaces it at once.
TEST_F(DashboardVoiceInputTest, TheLevelFallsTo35PercentPerBlockUntilALouderBlock) {
    const float peaks[] = {0.8f, 0.0f, 0.0f, 0.5f};
    const float levels[] = {0.8f, 0.28f, 0.098f, 0.5f};
    for (std::size_t index = 0; index < std::size(peaks); ++index) {
        dashboard.handleDecodedVoiceAudio(block(peaks[index]));
        EXPECT_NEAR(dashboard.voiceCaptureLivePeakLevel(), levels[index], 1e-6) << "block " << index;
    }
}

TEST_F(DashboardVoiceInputTest, ABlockReachesTheRequestAndTheTestRecording) {
    // Both switches are off for the first two blocks, so the counts below do not depend on the
    // voice-focus observer.
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.voiceFocusEnabled = false;
    settings.voiceActivityDetectionGatingEnabled = false;
    dashboard.set_sonatraSettings(settings);
    armSystemMicrophoneRequest();
    dashboard.set_isTestRecording(true);
    dashboard.handleDecodedVoiceAudio(block(0.6f));
    dashboard.handleDecodedVoiceAudio(block(0.1f));
    EXPECT_EQ(dashboard.sonatraCaptureFrames().size(), 2u);
    EXPECT_EQ(dashboard.voiceFocusAcceptedFrames().size(), 2u);
    EXPECT_EQ(dashboard.testRecordingFrames().size(), 2u);
    // Amplitudes are the raw block peaks. The second stays 0.1, although the live level would only
    // have fallen from 0.6 to 0.21.
    EXPECT_EQ(dashboard.testRecordingAmplitudes(), (std::vector<float>{0.6f, 0.1f}));
    EXPECT_EQ(dashboard.sonatraCaptureFrames().front().sampleCount, 320);

    // With a switch on the frame still arrives, whatever the voice-focus observer makes of it.
    settings.voiceActivityDetectionGatingEnabled = true;
    dashboard.set_sonatraSettings(settings);
    dashboard.handleDecodedVoiceAudio(block(0.2f));
    harness.settle();
    EXPECT_EQ(dashboard.sonatraCaptureFrames().size(), 3u);
}

TEST_F(DashboardVoiceInputTest, TheFirstRemoteBlockStartsCollection) {
    // Arming alone does not begin collection, and no begin call follows, so the block itself has
    // to trigger it.
    dashboard.armSonatraCapture(keelbase::VoiceCapturePurpose::transcription(), std::nullopt, "armed",
                                VoiceCaptureInputSource::siriRemoteMicrophone);
    dashboard.handleDecodedVoiceAudio(block(0.3f));
    EXPECT_TRUE(dashboard.isSonatraCapturing());
    EXPECT_TRUE(dashboard.isSiriRemoteMicrophoneCaptureActive());
    EXPECT_EQ(dashboard.sonatraCaptureFrames().size(), 1u) << "the block that started it is collected";
}

TEST_F(DashboardVoiceInputTest, ASnapshotKeepsTheRouteWhileCapturingAndAlwaysSyncsTheOverlay) {
    offerRoutes({route("A", false), route("B", true)});
    harness.settle();
    // Offering the routes may already have called the ports, so the record is emptied to leave
    // just the calls made by the snapshot below.
    harness.ports->clear();
    sondrift::AudioCaptureDebugSnapshot snapshot = dashboard.audioCaptureDebug();
    // A differs from the preferred route B, so a new route selection during the capture would show
    // up as a changed uid.
    snapshot.selectedRouteUID = "A";
    snapshot.isCapturing = true;
    dashboard.handleAudioCaptureSnapshot(snapshot);
    EXPECT_EQ(harness.ports->calls(), std::vector<std::string>{"syncVoiceCaptureOverlay 3.0"});
    EXPECT_EQ(dashboard.audioCaptureDebug().selectedRouteUID, "A");
}

// Adds nothing to the fixture but gives the test a suite name of its own, so a test filter can
// pick or skip the one that runs an external command.
class DashboardVoiceInputIntegrationTest : public DashboardVoiceInputTest {};

TEST_F(DashboardVoiceInputIntegrationTest, ASystemMicrophoneRequestCollectsASoxRecording) {
    platform::testing::TemporaryDirectory folder;
    const auto wav = folder / "speech.wav";
    const auto made = platform::testing::runCommand("sox -n -r 16000 -c 1 -b 16 '" + wav.string() + "' synth 1 sine 440 vol 0.5");
    // The assertion stops the test here if sox is missing or fails, and shows the command's
    // output.
    ASSERT_EQ(made.exitStatus, 0) << made.output;
    harness.microphone->setDevices({platform::MicrophoneDevice{"mic-a", "Desk microphone", true}});
    std::ifstream file(wav, std::ios::binary);
    harness.microphone->loadWav(std::string(std::istreambuf_iterator<char>(file), {}));
    // The route has to reach the model before the start, which would otherwise be refused for want
    // of a microphone.
    dashboard.refreshAudioRoutes();
    harness.settle();
    armSystemMicrophoneRequest();
    ASSERT_TRUE(dashboard.startSystemMicrophoneVoiceCaptureIfReady(true));
    // Settling after every pump lets the model take in the delivered audio before more arrives.
    // The loop ends when pump returns a false value, and one more settle handles what remains.
    harness.settle();
    while (harness.microphone->pump(1600)) harness.settle();
    harness.settle();
    std::int64_t samples = 0;
    for (const auto& frame : dashboard.sonatraCaptureFrames()) samples += frame.sampleCount;
    // One second at 16000 Hz is 16000 samples. The tolerance of 400 allows 25 ms to be lost or
    // added at the edges.
    EXPECT_NEAR(static_cast<double>(samples), 16000, 400);
    EXPECT_GT(dashboard.voiceCaptureLivePeakLevel(), 0.0f);
}

}  // namespace
}  // namespace mirelunefeature

// The dashboard as the settings pages' model: the diagnostics read the capture snapshot and the
// packet logger's status as stored, a connect request reaches the Bluetooth central even for a
// device the scan no longer lists, and the keyboard's model carries the settings page's members.
#include "DashboardTestSupport.h"

#include <pellucor/testing/ScriptedRemotePeripheral.h>

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <prefalda/MicrophoneWaveformView.h>
#include <tappelinsettings/TappelinSettingsModelProtocol.h>

#include <algorithm>
#include <functional>

namespace mirelunefeature {
namespace {

using keelbase::AudioInputDevice;

AudioInputDevice namedRoute(const std::string& uid, const std::string& name, keelbase::AudioInputRouteKind kind) {
    AudioInputDevice device;
    device.id = uid;
    device.uid = uid;
    device.name = name;
    device.kind = kind;
    return device;
}

TEST(DashboardSettingsModelTest, DiagnosticsReadTheStoredCaptureSnapshot) {
    struct Case {
        const char* name;
        sondrift::AudioCaptureDebugSnapshot snapshot;
        std::string loggerStatus;
    };
    sondrift::AudioCaptureDebugSnapshot capturing;
    capturing.status = "Capturing from Siri Remote";
    capturing.isCapturing = true;
    capturing.isRouting = false;
    capturing.observedPayloadCount = 812;
    capturing.voicePayloadCandidateCount = 640;
    capturing.decodedFrameCount = 600;
    capturing.decodedSampleCount = 600 * 320;
    capturing.queuedByteCount = 4096;
    capturing.lastPeakLevel = 0.625f;
    capturing.decodeFailureCount = 3;
    capturing.lastError = "The decoder rejected a frame";
    capturing.availableRoutes = {namedRoute("siri-remote", "Siri Remote", keelbase::AudioInputRouteKind::siriRemoteVirtualMicrophone),
                                 namedRoute("alsa:usb", "USB Microphone", keelbase::AudioInputRouteKind::systemMicrophone)};
    const std::vector<Case> cases = {
        {"idle without routes", sondrift::AudioCaptureDebugSnapshot::idle({}), ""},
        {"capturing with an error", capturing, "PacketLogger capture ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::DashboardHarness harness;
        MireluneDashboardModel& dashboard = harness.dashboard();
        harness.settle();
        dashboard.set_audioCaptureDebug(c.snapshot);
        dashboard.set_packetLoggerStatus(c.loggerStatus);

        EXPECT_EQ(dashboard.isAudioCapturing(), c.snapshot.isCapturing);
        EXPECT_EQ(dashboard.audioPeakLevel(), c.snapshot.lastPeakLevel);
        EXPECT_EQ(dashboard.audioStatusText(), c.snapshot.status);
        EXPECT_EQ(dashboard.observedTransportPayloadCount(), c.snapshot.observedPayloadCount);
        EXPECT_EQ(dashboard.voicePayloadCandidateCount(), c.snapshot.voicePayloadCandidateCount);
        EXPECT_EQ(dashboard.decodedVoiceFrameCount(), c.snapshot.decodedFrameCount);
        EXPECT_EQ(dashboard.decodedVoiceSampleCount(), c.snapshot.decodedSampleCount);
        EXPECT_EQ(dashboard.queuedMicrophoneByteCount(), c.snapshot.queuedByteCount);
        EXPECT_EQ(dashboard.decodeFailureCount(), c.snapshot.decodeFailureCount);
        EXPECT_EQ(dashboard.lastAudioErrorText(), c.snapshot.lastError);
        EXPECT_EQ(dashboard.transcriptionInputDevices(), c.snapshot.availableRoutes) << "the remote's route stays first";
        EXPECT_EQ(dashboard.packetLoggerStatusText(), c.loggerStatus);
    }
}

// The capture counters are 64-bit from the capture to the page: a count past what an int holds
// shows whole in the General page's diagnostics.
TEST(DashboardSettingsModelTest, TheDiagnosticsShowCountsPastTheIntRange) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    constexpr std::int64_t large = (std::int64_t{1} << 31) + 5;
    auto snapshot = dashboard.audioCaptureDebug();
    snapshot.observedPayloadCount = large;
    snapshot.queuedByteCount = large + 1;
    snapshot.decodedSampleCount = large + 2;
    dashboard.set_audioCaptureDebug(snapshot);
    dashboard.set_packetLoggerEmittedEventCount(large + 3);
    DashboardSettingsModel model(dashboard);
    prefalda::PrefaldaModelProtocol& general = model;

    EXPECT_EQ(general.observedTransportPayloadCount(), large);
    EXPECT_EQ(general.queuedMicrophoneByteCount(), large + 1);
    EXPECT_EQ(general.decodedVoiceSampleCount(), large + 2);
    EXPECT_EQ(general.packetLoggerEmittedEventCount(), large + 3);
    EXPECT_EQ(general.captureDiagnostics(), dashboard.captureDiagnostics());
    const auto rows = prefalda::MicrophoneWaveformView::diagnosticRows(general.captureDiagnostics());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_NE(rows[1].value.find("2147483653"), std::string::npos) << rows[1].value;
    EXPECT_NE(rows[2].value.find("2147483655"), std::string::npos) << rows[2].value;
    EXPECT_NE(rows[4].value.find("2147483656"), std::string::npos) << rows[4].value;
    EXPECT_EQ(rows[5].value, "2147483654");
}

TEST(DashboardSettingsModelTest, TheOverlayPageReadsTheNineValuesInOne) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    DashboardSettingsModel model(dashboard);
    sonatrasettings::OverlaySettingsModelProtocol& overlay = model;
    EXPECT_EQ(overlay.overlayAppearance(), sonatrasettings::OverlayAppearance{}) << "every value starts at its setting's default";

    dashboard.set_overlayStyle("bottom");
    dashboard.set_overlayOnAllScreens(true);
    dashboard.set_overlaySoundEffectsEnabled(false);
    dashboard.set_showOverlayPromptName(false);
    dashboard.set_showOverlayMicrophoneName(true);
    dashboard.set_transcriptionFontSize(24);
    dashboard.set_panelFontSize(17);
    dashboard.set_overlayFontName("DejaVu Serif");
    dashboard.set_overlayLiquidGradientEnabled(false);
    const sonatrasettings::OverlayAppearance expected{"bottom", true, false, false, true, 24, 17, "DejaVu Serif", false};
    EXPECT_EQ(overlay.overlayAppearance(), expected);
    EXPECT_EQ(overlay.panelFontSize(), 17);
    EXPECT_EQ(overlay.overlayFontName(), "DejaVu Serif");
}

TEST(DashboardSettingsModelTest, ConnectingAsksTheCentralEvenForADeviceTheScanNoLongerLists) {
    const base::UUID remoteID = *base::UUID::fromString("00000000-0000-0000-0000-0000000000A1");
    testing::DashboardHarness harness;
    harness.bluetooth.addPeripheral(pellucor_test::remotePeripheral(remoteID, "Siri Remote"));
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    harness.bluetooth.advertise(remoteID, {"Siri Remote", {"1812", "180F"}}, -61);
    harness.settle();
    dashboard.set_bluetoothDevices({});

    keelbase::BluetoothRemoteDevice device;
    device.id = remoteID;
    device.name = "Siri Remote";
    const auto connectsBefore = std::ranges::count(harness.bluetooth.calls(), "connect " + remoteID.uuidString());
    dashboard.connectToBluetoothDevice(device);
    harness.settle();
    EXPECT_EQ(std::ranges::count(harness.bluetooth.calls(), "connect " + remoteID.uuidString()), connectsBefore + 1);
}

TEST(DashboardSettingsModelTest, TheKeyboardModelWritesTheSettingsBackAndSignalsOnlyForItsMembers) {
    struct Case {
        const char* name;
        std::function<void(tappelinsettings::TappelinSettingsModelProtocol&)> write;
        std::function<bool(const MireluneDashboardModel&)> written;
        int signals;
    };
    using Model = tappelinsettings::TappelinSettingsModelProtocol;
    const std::vector<Case> cases = {
        {"animations", [](Model& m) { m.setKeyboardAnimationsEnabled(false); },
         [](const MireluneDashboardModel& d) { return !d.isKeyboardAnimationsEnabled(); }, 1},
        {"width", [](Model& m) { m.updateKeyboardWidth(500); }, [](const MireluneDashboardModel& d) { return d.keyboardWidth() == 500; }, 1},
        {"trackpad speed", [](Model& m) { m.setKeyboardTrackpadSpeed(1.25); },
         [](const MireluneDashboardModel& d) { return d.keyboardTrackpadSpeed() == 1.25; }, 1},
        // The dashboard clamps to 0.1 to 2 and signals the clamp as well.
        {"trackpad speed beyond the range", [](Model& m) { m.setKeyboardTrackpadSpeed(2.25); },
         [](const MireluneDashboardModel& d) { return d.keyboardTrackpadSpeed() == 2.0; }, 2},
        {"simulated typing", [](Model& m) { m.setSimulateTypingEnabled(true); },
         [](const MireluneDashboardModel& d) { return d.isSimulateTypingEnabled(); }, 1},
        {"typing speed", [](Model& m) { m.setSimulateTypingSpeed(1.75); },
         [](const MireluneDashboardModel& d) { return d.simulateTypingSpeed() == 1.75; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::DashboardHarness harness;
        MireluneDashboardModel& dashboard = harness.dashboard();
        harness.settle();
        Model& model = dashboard.tappelinModel();
        int signals = 0;
        QObject::connect(&model.changes(), &platform::ui::Notifier::changed, [&signals] { ++signals; });
        c.write(model);
        EXPECT_TRUE(c.written(dashboard));
        EXPECT_EQ(signals, c.signals);
    }

    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    Model& model = dashboard.tappelinModel();
    EXPECT_EQ(model.minKeyboardWidth(), MireluneDashboardModel::minKeyboardWidth);
    EXPECT_EQ(model.maxKeyboardWidth(), dashboard.maxKeyboardWidth());
    dashboard.set_keyboardTrackpadSpeed(0.75);
    dashboard.set_simulateTypingSpeed(0.5);
    EXPECT_EQ(model.keyboardTrackpadSpeed(), 0.75);
    EXPECT_EQ(model.simulateTypingSpeed(), 0.5);
    EXPECT_EQ(model.isSimulateTypingEnabled(), dashboard.isSimulateTypingEnabled());
    EXPECT_EQ(model.keyboardWidth(), dashboard.keyboardWidth());

    int signals = 0;
    QObject::connect(&model.changes(), &platform::ui::Notifier::changed, [&signals] { ++signals; });
    dashboard.set_overlayStyle(dashboard.overlayStyle() == "siri" ? "minimal" : "siri");
    EXPECT_EQ(signals, 0) << "the overlay style is not the keyboard's";
}

TEST(DashboardSettingsModelTest, PageWritesReachTheDashboardAndOnlyTheirPageHearsTheChange) {
    struct Case {
        const char* name;
        std::function<void(DashboardSettingsModel&)> write;
        std::function<bool(const MireluneDashboardModel&)> written;
        int bindingsSignals;
        int overlaySignals;
    };
    const std::vector<Case> cases = {
        {"overlay style", [](DashboardSettingsModel& m) { m.setOverlayStyle("minimal"); },
         [](const MireluneDashboardModel& d) { return d.overlayStyle() == "minimal"; }, 0, 1},
        {"all screens", [](DashboardSettingsModel& m) { m.setOverlayOnAllScreens(true); },
         [](const MireluneDashboardModel& d) { return d.overlayOnAllScreens(); }, 0, 1},
        {"sound effects", [](DashboardSettingsModel& m) { m.setOverlaySoundEffectsEnabled(false); },
         [](const MireluneDashboardModel& d) { return !d.overlaySoundEffectsEnabled(); }, 0, 1},
        {"prompt name", [](DashboardSettingsModel& m) { m.setShowOverlayPromptName(false); },
         [](const MireluneDashboardModel& d) { return !d.showOverlayPromptName(); }, 0, 1},
        {"microphone name", [](DashboardSettingsModel& m) { m.setShowOverlayMicrophoneName(true); },
         [](const MireluneDashboardModel& d) { return d.showOverlayMicrophoneName(); }, 0, 1},
        {"transcription font size", [](DashboardSettingsModel& m) { m.setTranscriptionFontSize(19); },
         [](const MireluneDashboardModel& d) { return d.transcriptionFontSize() == 19; }, 0, 1},
        {"panel font size", [](DashboardSettingsModel& m) { m.setPanelFontSize(15); },
         [](const MireluneDashboardModel& d) { return d.panelFontSize() == 15; }, 0, 1},
        {"font name", [](DashboardSettingsModel& m) { m.setOverlayFontName("DejaVu Serif"); },
         [](const MireluneDashboardModel& d) { return d.overlayFontName() == "DejaVu Serif"; }, 0, 1},
        {"liquid gradient", [](DashboardSettingsModel& m) { m.setOverlayLiquidGradientEnabled(false); },
         [](const MireluneDashboardModel& d) { return !d.overlayLiquidGradientEnabled(); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::DashboardHarness harness;
        MireluneDashboardModel& dashboard = harness.dashboard();
        harness.settle();
        DashboardSettingsModel model(dashboard);
        padquillsettings::PadquillSettingsModelProtocol& bindings = model;
        sonatrasettings::OverlaySettingsModelProtocol& overlay = model;
        int bindingsSignals = 0;
        int overlaySignals = 0;
        QObject::connect(&bindings.changes(), &platform::ui::Notifier::changed, [&] { ++bindingsSignals; });
        QObject::connect(&overlay.changes(), &platform::ui::Notifier::changed, [&] { ++overlaySignals; });
        c.write(model);
        harness.settle();
        EXPECT_TRUE(c.written(dashboard));
        EXPECT_EQ(bindingsSignals, c.bindingsSignals);
        EXPECT_EQ(overlaySignals, c.overlaySignals);
    }
}

TEST(DashboardSettingsModelTest, BindingsPageReadsTheDashboard) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    DashboardSettingsModel model(dashboard);
    int bindingsSignals = 0;
    int overlaySignals = 0;
    QObject::connect(&static_cast<padquillsettings::PadquillSettingsModelProtocol&>(model).changes(), &platform::ui::Notifier::changed,
                     [&] { ++bindingsSignals; });
    QObject::connect(&static_cast<sonatrasettings::OverlaySettingsModelProtocol&>(model).changes(), &platform::ui::Notifier::changed,
                     [&] { ++overlaySignals; });
    keelbase::BluetoothRemoteDevice device;
    device.id = *base::UUID::fromString("00000000-0000-0000-0000-0000000000B2");
    device.name = "Siri Remote";
    dashboard.set_bluetoothDevices({device});
    dashboard.set_activePressedButtons({keelbase::RemoteCommand::playPause});
    EXPECT_EQ(model.bluetoothDevices(), dashboard.bluetoothDevices());
    EXPECT_EQ(model.activePressedButtons(), (std::unordered_set<keelbase::RemoteCommand>{keelbase::RemoteCommand::playPause}));
    EXPECT_EQ(model.connectedBluetoothDeviceID(), dashboard.connectedBluetoothDeviceID());
    EXPECT_EQ(model.transcriptionPrompts(), dashboard.transcriptionPrompts());
    EXPECT_EQ(model.connectedDevice().has_value(), dashboard.connectedDevice().has_value());
    EXPECT_EQ(model.isAudioDriverInstalled(), dashboard.isAudioDriverInstalled());
    EXPECT_EQ(bindingsSignals, 2) << "the device list and the pressed buttons";
    EXPECT_EQ(overlaySignals, 1) << "the device list, which names the linked remote the voice pages show";
}

// The signals each change reaches are DashboardSettingsSignalRoutingTest's.
TEST(DashboardSettingsModelTest, TheGeneralPageSharesTheOverlayStyleWithTheOverlayPage) {
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    harness.settle();
    DashboardSettingsModel model(dashboard);
    prefalda::PrefaldaModelProtocol& general = model;
    general.setVoiceOperationHistoryEnabled(false);
    EXPECT_FALSE(dashboard.voiceOperationHistoryEnabled());
    sonatrasettings::OverlaySettingsModelProtocol& overlay = model;
    general.setOverlayStyle("minimal");
    EXPECT_EQ(overlay.overlayStyle(), "minimal");
    overlay.setOverlayStyle("bottom");
    EXPECT_EQ(general.overlayStyle(), "bottom");
    EXPECT_EQ(general.packetLoggerStatusText(), dashboard.packetLoggerStatusText());
    EXPECT_EQ(general.microphonePermissionStatus(), dashboard.microphonePermissionStatus());
    EXPECT_EQ(general.voiceOperationHistoryEntriesTotalCount(), dashboard.voiceOperationHistoryEntriesTotalCount());
}

}  // namespace
}  // namespace mirelunefeature

/*
 * Feeds the dashboard button batches, voice frames, raw payloads and connection snapshots, and
 * checks the posted input, port calls, held buttons, live log and capture state that follow.
 * Batches enter through the HID service's transport callback: a select click is posted at once on
 * the calling thread, while the log waits until the main thread settles. Tests that use the
 * fixture's deliver get both steps in one call. Snapshots are applied directly, and the tests look
 * at the changes between one and the next, such as a remote going away while a button is held.
 */
#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/ConnectedRemoteHIDService.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <base/Localizer.h>
#include <base/NotificationCenter.h>

#include <cstdio>
#include <functional>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using padquillsettings::RemoteAction;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;
using platform::testing::RecordingSyntheticInput;
using testing::DashboardHarness;
using testing::commandShift4;
using testing::hex;
using testing::posted;

PellucorEvent press(RemoteCommand command) { return PellucorEvent::button(command, RemoteButtonPhase::pressed); }
PellucorEvent release(RemoteCommand command) { return PellucorEvent::button(command, RemoteButtonPhase::released); }
// Three bytes that are no Opus packet: the decoder counts a failure for each.
PellucorEvent voiceFrame() {
    // The first byte is the number of bytes after it; the live log reports this frame as 3 bytes.
    const std::uint8_t raw[] = {3, 0xFF, 0xFE, 0xFD};
    return PellucorEvent::voiceFrame(*pellucor::RemoteVoiceFrame::fromRawBytes(raw));
}

// The port calls a routing row is about: the remote-bound requests and the remote microphone.
std::vector<std::string> routedCalls(const testing::DashboardPortLog& ports) {
    std::vector<std::string> calls;
    for (const auto& call : ports.calls()) {
        // Calls are picked by how their text starts, or ends in the case of "consumed". Other port
        // calls, such as the recording of button presses, are left out, so a row can expect an
        // empty list.
        if (call.starts_with("handleRemote") || call.starts_with("beginSiriRemote") || call.starts_with("complete") ||
            call.ends_with("consumed")) {
            calls.push_back(call);
        }
    }
    return calls;
}

// The members are public because the table's lambdas reach them through a DashboardRoutingTest
// reference. A TEST_F body belongs to a derived class, which may not use protected members through
// a reference to its base.
class DashboardRoutingTest : public ::testing::Test {
public:
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();

    void SetUp() override {
        harness.settle();
        // Drops the calls made while the dashboard started, so a test counts its own only.
        harness.ports->clear();
    }
    // As the connected remote's service delivers a batch.
    void deliver(const std::vector<PellucorEvent>& events) {
        // Settling runs the part of the batch that was left for the main thread. Without it the
        // log would still be empty on return.
        dashboard.connectedHIDService().onTransportEvents(events);
        harness.settle();
    }
    void bind(RemoteCommand command, RemoteAction action) { harness.bindings->setAction(action, command, "global"); }
};

TEST_F(DashboardRoutingTest, ButtonBatchesReachTheLockoutTheGesturesTheBindingsAndTheMicrophone) {
    // One row: setup prepares the dashboard, batch is delivered in one go, and the other fields
    // are compared afterwards. check comes last so that most rows can leave it out; it is then
    // empty and is not called.
    struct Case {
        const char* name;
        std::function<void(DashboardRoutingTest&)> setup;
        std::vector<PellucorEvent> batch;
        std::vector<std::string> posted;
        std::vector<std::string> calls;
        dashboard::Commands pressedAfter;
        std::vector<std::string> log;
        bool capturingAfter;
        std::function<void(DashboardRoutingTest&)> check;  // what else the row is about
    };
    // When select also keeps its own behaviour, both click events come before the key events, not
    // interleaved with them: the click is posted during delivery and the binding runs once the
    // main thread settles.
    const auto bindSelectShortcut = [](DashboardRoutingTest& t) { t.bind(RemoteCommand::select, RemoteAction::shortcut(commandShift4())); };
    const auto remoteRequest = [](DashboardRoutingTest& t) {
        // Sets the request id and source but no recording stage, so the request exists without
        // having collected anything.
        t.dashboard.set_activeSonatraRequestID(base::UUID::random());
        t.dashboard.set_activeVoiceCaptureInputSource(VoiceCaptureInputSource::siriRemoteMicrophone);
    };
    const auto systemRequest = [](DashboardRoutingTest& t) {
        // The request listens to the system's microphone, so holding the remote's button is logged
        // and counted as held but starts no capture.
        t.dashboard.set_activeSonatraRequestID(base::UUID::random());
        t.dashboard.set_activeVoiceCaptureInputSource(VoiceCaptureInputSource::systemMicrophone);
    };
    // A remote request that claimed the remote's microphone and never collected audio is dropped
    // when the microphone ends.
    const auto remoteRequestDropped = [](DashboardRoutingTest& t) {
        EXPECT_FALSE(t.dashboard.activeSonatraRequestID().has_value());
        EXPECT_FALSE(t.dashboard.isSiriRemoteMicrophoneCaptureActive());
    };
    // Falls back to the first prompt if none has the id "default_correct". The pointer leads into
    // the dashboard's settings, so the name is read from it right away, before a row replaces
    // them.
    const auto* defaultPrompt = &dashboard.sonatraSettings().prompts.front();
    for (const auto& prompt : dashboard.sonatraSettings().prompts)
        if (prompt.id == "default_correct") defaultPrompt = &prompt;
    // The expected line is built through the localizer, so the test does not depend on its wording
    // in a given language.
    const std::string armedUp =
        base::formatLocalized(base::Localizer::string("MireluneFeature", "Dashboard.TranscriptionArmedLogFormat"), {defaultPrompt->displayName});
    // The rows share one dashboard and run in this order. A row's log is in batch order because
    // its events arrive as a single batch.
    const Case cases[] = {
        {"empty batch", [](DashboardRoutingTest&) {}, {}, {}, {}, {}, {}, false},
        {"select with a shortcut and its own behaviour",
         bindSelectShortcut,
         {press(RemoteCommand::select), release(RemoteCommand::select)},
         {"left down", "left up", "key 21 down 0x120000", "key 21 up 0x120000"},
         {},
         {},
         {"Select pressed", "Select released"},
         false},
        {"select with a shortcut, its own behaviour off",
         [&](DashboardRoutingTest& t) {
             bindSelectShortcut(t);
             // Turns off select's own click and leaves the shortcut, so the two mouse events of
             // the row above are gone.
             t.harness.bindings->setOriginalActionEnabled(false, RemoteCommand::select, "global");
         },
         {press(RemoteCommand::select), release(RemoteCommand::select)},
         {"key 21 down 0x120000", "key 21 up 0x120000"},
         {},
         {},
         {"Select pressed", "Select released"},
         false},
        {"a bound button while a request is transcribed",
         [](DashboardRoutingTest& t) {
             t.bind(RemoteCommand::home, RemoteAction::shortcut(commandShift4()));
             // While a request is being transcribed, the bound button is still logged as pressed
             // and released, but its shortcut posts nothing.
             t.dashboard.set_sonatraExecutionState(
                 {keelbase::VoiceCaptureStage::transcribing(base::UUID::random(), keelbase::VoiceCapturePurpose::transcription())});
         },
         {press(RemoteCommand::home), release(RemoteCommand::home)},
         {},
         {},
         {},
         {"Home pressed", "Home released"},
         false},
        {"microphone held without a request",
         [](DashboardRoutingTest&) {},
         {press(RemoteCommand::microphoneHold)},
         {},
         {},
         {RemoteCommand::microphoneHold},
         {"Microphone (Hold) pressed"},
         true},
        {"microphone held and let go without a request",
         [](DashboardRoutingTest&) {},
         {press(RemoteCommand::microphoneHold), release(RemoteCommand::microphoneHold)},
         {},
         {},
         {},
         {"Microphone (Hold) pressed", "Microphone (Hold) released"},
         false},
        {"microphone held for a remote request",
         remoteRequest,
         {press(RemoteCommand::microphoneHold), release(RemoteCommand::microphoneHold)},
         {},
         {},
         {},
         {"Microphone (Hold) pressed", "Microphone (Hold) released"},
         false,
         remoteRequestDropped},
        {"microphone held for a system-microphone request",
         systemRequest,
         {press(RemoteCommand::microphoneHold)},
         {},
         {},
         {RemoteCommand::microphoneHold},
         {"Microphone (Hold) pressed"},
         false},
        {"voice session without a request",
         [](DashboardRoutingTest&) {},
         {PellucorEvent::voiceSessionStarted()},
         {},
         {},
         {},
         {"Voice session started"},
         true},
        {"voice session for a remote request",
         remoteRequest,
         {PellucorEvent::voiceSessionStarted(), PellucorEvent::voiceSessionEnded()},
         {},
         {},
         {},
         {"Voice session started", "Voice session ended"},
         false,
         remoteRequestDropped},
        {"a test recording stops transcription and automation but not shortcuts",
         [](DashboardRoutingTest& t) {
             // Home's automation makes no port call while play/pause still posts its key. Neither
             // button is released in the batch, so there is no key-up and both remain held.
             t.dashboard.set_isTestRecording(true);
             t.bind(RemoteCommand::select, RemoteAction::transcription("default_correct"));
             t.bind(RemoteCommand::home, RemoteAction::aiAutomation(keelbase::AIAutomationMethod::computerUse));
             t.bind(RemoteCommand::playPause, RemoteAction::shortcut(commandShift4()));
         },
         {press(RemoteCommand::home), press(RemoteCommand::playPause)},
         {"key 21 down 0x120000"},
         {},
         {RemoteCommand::home, RemoteCommand::playPause},
         {"Home pressed", "Play/Pause pressed"},
         false},
        {"bound requests",
         [](DashboardRoutingTest& t) {
             // The provider choice is not among the things put back after a row, so the rows below
             // run with it too.
             keelbase::SonatraSettings settings = t.dashboard.sonatraSettings();
             settings.selectedTranscriptionProviderID = "groq";
             t.dashboard.set_sonatraSettings(settings);
             t.bind(RemoteCommand::up, RemoteAction::transcription("default_correct"));
             // The batch holds only a release of home, and a release does not start the
             // automation, so no call is expected. The armed line comes ahead of "Up pressed"
             // because newer lines go to the front.
             t.bind(RemoteCommand::home, RemoteAction::aiAutomation(keelbase::AIAutomationMethod::browserUse));
         },
         {press(RemoteCommand::up), release(RemoteCommand::home)},
         {},
         {},
         {RemoteCommand::up},
         {armedUp, "Up pressed", "Home released"},
         false,
         [](DashboardRoutingTest& t) {
             EXPECT_EQ(t.dashboard.activeRemoteTranscriptionCommand(), RemoteCommand::up);
             // The id is made when the request starts, so the expected stage is built with the one
             // the dashboard reports.
             EXPECT_EQ(t.dashboard.sonatraExecutionState().stage,
                       keelbase::VoiceCaptureStage::recording(*t.dashboard.activeSonatraRequestID(),
                                                              keelbase::VoiceCapturePurpose::promptPostProcessing("default_correct")));
             EXPECT_TRUE(t.dashboard.remoteTranscriptionPressStartedAt().contains(RemoteCommand::up));
         }},
        {"keyboard shown: only the media buttons' bindings run",
         [](DashboardRoutingTest& t) {
             t.dashboard.setTappelinActive(true);
             // Each button is bound to the key code that equals its own enum value, so a posted
             // line tells which binding ran. In batch order, 7 is play/pause and 11 is mute; up,
             // power and select post nothing.
             for (const RemoteCommand command : {RemoteCommand::playPause, RemoteCommand::mute, RemoteCommand::up, RemoteCommand::power,
                                                 RemoteCommand::select})
                 t.bind(command, RemoteAction::shortcut(keyvarn::ShortcutKey(static_cast<std::uint16_t>(command), 0, {})));
         },
         {press(RemoteCommand::playPause), press(RemoteCommand::up), press(RemoteCommand::power), press(RemoteCommand::mute),
          press(RemoteCommand::select)},
         {"key 7 down 0x0", "key 11 down 0x0"},
         {},
         {RemoteCommand::playPause, RemoteCommand::up, RemoteCommand::power, RemoteCommand::mute, RemoteCommand::select},
         {"Play/Pause pressed", "Up pressed", "Power pressed", "Mute pressed", "Select pressed"},
         false},
        {"keyboard shown: the microphone still captures",
         [](DashboardRoutingTest& t) { t.dashboard.setTappelinActive(true); },
         {press(RemoteCommand::microphoneHold)},
         {},
         {},
         {RemoteCommand::microphoneHold},
         {"Microphone (Hold) pressed"},
         true},
        {"system actions run on the press only",
         [](DashboardRoutingTest& t) {
             // A system action posts both its down and its up on the press. The two presses
             // account for all four expected lines, and the releases add none.
             t.bind(RemoteCommand::mute, RemoteAction::systemAction(padquillsettings::SystemActionType::mute));
             t.bind(RemoteCommand::playPause, RemoteAction::systemAction(padquillsettings::SystemActionType::playPause));
         },
         {press(RemoteCommand::mute), release(RemoteCommand::mute), press(RemoteCommand::playPause), release(RemoteCommand::playPause)},
         {"media 7 down", "media 7 up", "media 16 down", "media 16 up"},
         {},
         {},
         {"Mute pressed", "Mute released", "Play/Pause pressed", "Play/Pause released"},
         false},
        {"keyboard shown: a media button's system action still runs, others wait",
         [](DashboardRoutingTest& t) {
             t.dashboard.setTappelinActive(true);
             t.bind(RemoteCommand::playPause, RemoteAction::systemAction(padquillsettings::SystemActionType::playPause));
             // Up is bound to a volume action and still posts nothing: with the keyboard shown,
             // the button decides and not the action bound to it.
             t.bind(RemoteCommand::up, RemoteAction::systemAction(padquillsettings::SystemActionType::volumeUp));
         },
         {press(RemoteCommand::up), press(RemoteCommand::playPause)},
         {"media 16 down", "media 16 up"},
         {},
         {RemoteCommand::up, RemoteCommand::playPause},
         {"Up pressed", "Play/Pause pressed"},
         false},
        {"a middle-button shortcut",
         [](DashboardRoutingTest& t) {
             // The shortcut's modifier flags, 0x40000, go out with both the button's down and its
             // up.
             t.bind(RemoteCommand::home, RemoteAction::shortcut(keyvarn::ShortcutKey(keyvarn::ShortcutKey::Input::mouseButton(2), 0x40000, {})));
         },
         {press(RemoteCommand::home), release(RemoteCommand::home)},
         {"button 2 down 0x40000", "button 2 up 0x40000"},
         {},
         {},
         {"Home pressed", "Home released"},
         false},
        {"a modifier-only Control-Option",
         [](DashboardRoutingTest& t) {
             // 0xC0000 is 0x40000 and 0x80000 together, the row's two modifiers. No key belongs to
             // this shortcut, so the modifiers themselves go down and up.
             t.bind(RemoteCommand::home, RemoteAction::shortcut(keyvarn::ShortcutKey(keyvarn::ShortcutKey::modifierOnlyKeyCode, 0xC0000, {})));
         },
         {press(RemoteCommand::home), release(RemoteCommand::home)},
         {"modifiers 0xc0000 down", "modifiers 0xc0000 up"},
         {},
         {},
         {"Home pressed", "Home released"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DashboardRoutingTest& t = *this;
        c.setup(t);
        // Cleared after the setup, so only what the batch causes is compared.
        harness.ports->clear();
        harness.input->clear();
        deliver(c.batch);
        // Lets the capture controller finish its pending work before its state is read below.
        dashboard.audioCaptureController().drain();
        EXPECT_EQ(posted(*harness.input), c.posted);
        EXPECT_EQ(routedCalls(*harness.ports), c.calls);
        EXPECT_EQ(dashboard.activePressedButtons(), c.pressedAfter);
        EXPECT_EQ(dashboard.liveEventLog(), c.log);
        EXPECT_EQ(dashboard.audioCaptureController().isCapturing(), c.capturingAfter);
        if (c.check) c.check(t);
        // The next row starts from a fresh dashboard state.
        dashboard.cancelActiveVoiceRequest();
        // The rest of this block has to undo whatever a row can change. A row that touches other
        // state needs its own line here, or the rows after it inherit that state.
        dashboard.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
        dashboard.setTappelinActive(false);
        dashboard.set_isTestRecording(false);
        // Some rows set the id and source directly, without starting a request, so they are
        // cleared directly as well.
        dashboard.set_activeSonatraRequestID(std::nullopt);
        dashboard.set_activeVoiceCaptureInputSource(std::nullopt);
        // Held buttons are let go while the row's bindings are still in place. Input posted by
        // this is cleared before the next row delivers its batch.
        dashboard.cleanupActivePressedStates();
        dashboard.clearLiveEventLog();
        dashboard.audioCaptureController().endCapture();
        // Has to include every button that a row binds. Otherwise the binding would stay and post
        // input in a later row.
        for (const RemoteCommand command : {RemoteCommand::select, RemoteCommand::back, RemoteCommand::home, RemoteCommand::playPause,
                                            RemoteCommand::up, RemoteCommand::mute, RemoteCommand::power}) {
            harness.bindings->setAction(RemoteAction::none(), command, "global");
            // Undoes the row that switched select's own behaviour off.
            harness.bindings->setOriginalActionEnabled(true, command, "global");
        }
        harness.settle();
    }
}

TEST_F(DashboardRoutingTest, VoiceFramesGoToTheCaptureUnlessASystemMicrophoneRequestRecords) {
    for (const bool systemRequest : {false, true}) {
        SCOPED_TRACE(systemRequest ? "system-microphone request" : "no request");
        dashboard.audioCaptureController().beginSiriRemoteMicrophoneCapture();
        harness.settle();
        // The failure count keeps growing over both passes, so the check uses the difference.
        const std::int64_t failuresBefore = dashboard.audioCaptureDebug().decodeFailureCount;
        // Only the second pass sets a request, so there is nothing to undo between the two.
        if (systemRequest) {
            dashboard.set_activeSonatraRequestID(base::UUID::random());
            dashboard.set_activeVoiceCaptureInputSource(VoiceCaptureInputSource::systemMicrophone);
        }
        deliver({voiceFrame()});
        harness.settle();
        // The frame cannot be decoded, so one more failure means it reached the decoder, and no
        // change means it was held back.
        EXPECT_EQ(dashboard.audioCaptureDebug().decodeFailureCount - failuresBefore, systemRequest ? 0 : 1);
        // The frame is logged in both cases, whether or not it went to the capture.
        EXPECT_EQ(dashboard.liveEventLog().front(), "Voice frame: 3 bytes");
    }
}

TEST_F(DashboardRoutingTest, TheLogKeepsTheFirst80LinesOfABatchInBatchOrder) {
    std::vector<PellucorEvent> batch;
    for (int index = 0; index < 50; ++index) {
        batch.push_back(press(RemoteCommand::up));
        batch.push_back(release(RemoteCommand::up));
    }
    dashboard.append(batch);
    ASSERT_EQ(dashboard.liveEventLog().size(), 80u);
    EXPECT_EQ(dashboard.liveEventLog()[0], "Up pressed");
    EXPECT_EQ(dashboard.liveEventLog()[79], "Up released");
    // The two new lines go to the front in their own order, and two lines drop off the end to keep
    // the log at 80.
    dashboard.appendLiveEventLines({"a", "b"});
    EXPECT_EQ(dashboard.liveEventLog()[0], "a");
    EXPECT_EQ(dashboard.liveEventLog()[1], "b");
    EXPECT_EQ(dashboard.liveEventLog()[2], "Up pressed");
    EXPECT_EQ(dashboard.liveEventLog().size(), 80u);
    // All 50 presses are recorded, including the ten whose lines did not fit in the log. Releases
    // are not counted, or this would be 100.
    EXPECT_EQ(harness.ports->count("recordButtonPress up"), 50u);
}

TEST_F(DashboardRoutingTest, RawPayloadsAreLoggedUnlessTheyContinueAnAclPacket) {
    struct Case {
        std::vector<std::uint8_t> payload;
        std::optional<std::string> line;
    };
    // The bytes run from 00 to 1D. The expected line stops at 17, so a logged payload shows its
    // first 24 bytes.
    std::vector<std::uint8_t> thirty(30);
    for (std::size_t index = 0; index < thirty.size(); ++index) thirty[index] = static_cast<std::uint8_t>(index);
    // The byte after 40 decides: 20 and 10 are left out, 30 and 00 are logged. A leading 02 moves
    // the test along by one byte. A payload of one byte has nothing to decide by and is logged, as
    // is an empty one.
    const Case cases[] = {
        {{0x40, 0x20}, std::nullopt},
        {{0x40, 0x10}, std::nullopt},
        {{0x40, 0x30}, "Raw payload: 40 30"},
        {{0x02, 0x40, 0x20}, std::nullopt},
        {{0x02, 0x40, 0x00}, "Raw payload: 02 40 00"},
        {{}, "Raw payload: "},
        {{0x20}, "Raw payload: 20"},
        {thirty, "Raw payload: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17"},
    };
    for (const Case& c : cases) {
        dashboard.clearLiveEventLog();
        dashboard.appendRawPayload(c.payload);
        // An empty log means the payload was left out. That differs from the empty payload, which
        // does leave a line, with nothing after the colon.
        EXPECT_EQ(dashboard.liveEventLog().empty() ? std::nullopt : std::optional(dashboard.liveEventLog().front()), c.line)
            << MireluneDashboardModel::format(c.payload);
    }
    // Two upper-case digits for each byte, with a space between bytes and none at the end.
    EXPECT_EQ(MireluneDashboardModel::format({0x1B, 0x23, 0x00}), "1B 23 00");
    EXPECT_EQ(MireluneDashboardModel::format({}), "");
}

// The id and name are fixed, so two snapshots made with this describe the same remote.
pellucor::ConnectedRemoteHIDDevice hidRemote() {
    pellucor::ConnectedRemoteHIDDevice device;
    device.id = "remote-1";
    device.name = "Siri Remote";
    return device;
}

TEST_F(DashboardRoutingTest, HIDSnapshotsNotifyAlwaysAndReleaseHeldButtonsWhenTheRemoteGoes) {
    int notifications = 0;
    const auto token = base::NotificationCenter::defaultCenter().addObserver("SiriRemoteConnectionStateChanged",
                                                                             [&](const base::Notification&) { ++notifications; });
    testing::DashboardSpy spy(dashboard, *harness.defaults);
    pellucor::ConnectedRemoteHIDSnapshot snapshot;
    snapshot.status = "Listening";
    snapshot.isListening = true;
    snapshot.devices = {hidRemote()};
    dashboard.applyHIDSnapshot(snapshot);
    // The same snapshot again: the device list signals only its first change and the connection is
    // recorded once, but the notification is posted both times.
    dashboard.applyHIDSnapshot(snapshot);
    EXPECT_EQ(spy.signals[DashboardProperty::hidDevices], 1);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(harness.ports->count("recordSiriRemoteConnectedIfNeeded"), 1u);

    bind(RemoteCommand::playPause, RemoteAction::shortcut(commandShift4()));
    deliver({press(RemoteCommand::playPause)});
    // Removes the key-down, so what is posted next can only come from the remote's going.
    harness.input->clear();
    // No release event is delivered. The device list becoming empty is enough to post the key-up
    // and clear the held button.
    snapshot.devices = {};
    dashboard.applyHIDSnapshot(snapshot);
    EXPECT_EQ(posted(*harness.input), std::vector<std::string>{"key 21 up 0x120000"});
    EXPECT_TRUE(dashboard.activePressedButtons().empty());
    EXPECT_EQ(notifications, 3);
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

// One connection for every view (the Remote page, the menu's battery line, the window's remote,
// the setup assistant): the system's input device or the program's own Bluetooth link, which
// BlueZ gives without an input device when its HID-over-GATT service is off.
TEST_F(DashboardRoutingTest, TheRemoteIsConnectedOverItsInputDeviceOrItsBluetoothLink) {
    keelbase::BluetoothRemoteDevice linked;
    linked.id = base::UUID::random();
    linked.name = "Living Room Remote";
    pellucor::BluetoothRemoteDiscoverySnapshot bluetooth;
    bluetooth.devices = {linked};
    pellucor::ConnectedRemoteHIDSnapshot hid;
    // The battery level is set once on the dashboard, apart from either connection, so each
    // connected row expects the same 100.
    dashboard.set_siriRemoteBatteryLevel(100);
    struct Case {
        const char* name;
        bool linked;
        bool listed;
        std::optional<keelbase::RemoteDeviceInfo> expected;
    };
    const Case cases[] = {
        {"neither", false, false, std::nullopt},
        {"the Bluetooth link only", true, false, keelbase::RemoteDeviceInfo{"Living Room Remote", 100}},
        {"the input device only", false, true, keelbase::RemoteDeviceInfo{"Siri Remote", 100}},
        {"both, named by the input device", true, true, keelbase::RemoteDeviceInfo{"Siri Remote", 100}},
    };
    // Made once, before the rows, so it also has to follow the dashboard's later changes.
    DashboardSettingsModel settings(dashboard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both snapshots are set anew for each row, so a row does not depend on the one before it.
        bluetooth.connectedDeviceID = c.linked ? std::optional(linked.id) : std::nullopt;
        dashboard.applyBluetoothSnapshot(bluetooth);
        hid.devices = c.listed ? std::vector{hidRemote()} : std::vector<pellucor::ConnectedRemoteHIDDevice>{};
        dashboard.applyHIDSnapshot(hid);
        EXPECT_EQ(dashboard.connectedDevice(), c.expected);
        EXPECT_EQ(settings.connectedDevice(), c.expected);
    }
}

// The compositor's input session opens as the remote connects over either, so that a seat with
// no keyboard of its own has one before the first key, and ends once both are gone.
TEST_F(DashboardRoutingTest, TheInputSessionLastsWhileTheRemotesLinkOrInputDeviceIsThere) {
    const base::UUID remote = base::UUID::random();
    // A snapshot without a connected id stands for the link being down. The id stays the same over
    // the whole test, so a second link(true) is a repeat and not another remote.
    const auto link = [&](bool up) {
        pellucor::BluetoothRemoteDiscoverySnapshot bluetooth;
        if (up) bluetooth.connectedDeviceID = remote;
        dashboard.applyBluetoothSnapshot(bluetooth);
    };
    const auto device = [&](bool listed) {
        pellucor::ConnectedRemoteHIDSnapshot hid;
        if (listed) hid.devices = {hidRemote()};
        dashboard.applyHIDSnapshot(hid);
    };
    struct Case {
        const char* name;
        std::vector<std::function<void()>> steps;
        std::vector<bool> sessions;  // true for each opening, false for each end
    };
    // The link and the input device each open the session when they appear, and repeating a
    // snapshot opens nothing. The end comes only when the second of the two goes. With both
    // connected that makes true, true, false: four steps, of which the first disconnection leaves
    // no entry.
    const Case cases[] = {
        {"the link alone", {[&] { link(true); }, [&] { link(true); }, [&] { link(false); }}, {true, false}},
        {"the input device alone", {[&] { device(true); }, [&] { device(false); }}, {true, false}},
        {"the link goes first", {[&] { link(true); }, [&] { device(true); }, [&] { link(false); }, [&] { device(false); }}, {true, true, false}},
        {"the input device goes first", {[&] { device(true); }, [&] { link(true); }, [&] { device(false); }, [&] { link(false); }}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps the sessions of earlier rows, so only what was added after this point
        // is compared. Each row ends with both connections gone, which gives the next one a clean
        // start.
        const std::size_t before = harness.input->sessions().size();
        for (const auto& step : c.steps) step();
        // Kept in a local so that both iterators below come from the same vector.
        const std::vector<bool> all = harness.input->sessions();
        EXPECT_EQ(std::vector<bool>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.sessions);
    }
}

TEST_F(DashboardRoutingTest, ABluetoothRemoteThatGoesReleasesAHeldShortcut) {
    bind(RemoteCommand::playPause, RemoteAction::shortcut(commandShift4()));
    pellucor::BluetoothRemoteDiscoverySnapshot none;
    deliver({press(RemoteCommand::playPause)});
    harness.input->clear();
    // Nothing was linked before, so this snapshot is not a disconnection: the button held over the
    // input device stays held and nothing is posted.
    dashboard.applyBluetoothSnapshot(none);
    EXPECT_TRUE(posted(*harness.input).empty());
    EXPECT_EQ(dashboard.activePressedButtons(), dashboard::Commands{RemoteCommand::playPause});

    pellucor::BluetoothRemoteDiscoverySnapshot connected;
    connected.connectedDeviceID = base::UUID::random();
    // Only after a linked snapshot does the empty one mean that the remote went. The change from
    // connected to not connected releases the key.
    dashboard.applyBluetoothSnapshot(connected);
    dashboard.applyBluetoothSnapshot(none);
    EXPECT_EQ(posted(*harness.input), std::vector<std::string>{"key 21 up 0x120000"});
    EXPECT_TRUE(dashboard.activePressedButtons().empty());
}

TEST_F(DashboardRoutingTest, PacketLoggerSnapshotsAreCopied) {
    pellucor::PacketLoggerCaptureSnapshot snapshot;
    snapshot.status = "Capturing";
    snapshot.isCapturing = true;
    snapshot.remoteAddress = "AA:BB:CC:DD:EE:FF";
    snapshot.packetLoggerPath = "/usr/bin/packetlogger";
    // The four counts are all different, so fields copied into each other's place would show up.
    snapshot.parsedPacketCount = 4;
    snapshot.acceptedPacketCount = 3;
    snapshot.acceptedVoiceLikePacketCount = 2;
    snapshot.emittedEventCount = 1;
    snapshot.lastAcceptedPayloadPreview = "1B 23 00";
    dashboard.applyPacketLoggerSnapshot(snapshot);
    EXPECT_EQ(dashboard.packetLoggerStatus(), "Capturing");
    EXPECT_TRUE(dashboard.isPacketLoggerCapturing());
    EXPECT_EQ(dashboard.packetLoggerRemoteAddress(), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(dashboard.packetLoggerParsedPacketCount(), 4);
    EXPECT_EQ(dashboard.packetLoggerAcceptedPacketCount(), 3);
    EXPECT_EQ(dashboard.packetLoggerAcceptedVoiceLikePacketCount(), 2);
    EXPECT_EQ(dashboard.packetLoggerEmittedEventCount(), 1);
    EXPECT_EQ(dashboard.packetLoggerLastAcceptedPayloadPreview(), "1B 23 00");
}

TEST_F(DashboardRoutingTest, TheSelectPressClicksOnTheDeliveringThreadWhileTheMainThreadWaits) {
    std::thread::id deliveringThread;
    std::thread delivery([&] {
        deliveringThread = std::this_thread::get_id();
        // The callback is used directly because deliver would also settle, and that has to stay
        // with the main thread here.
        dashboard.connectedHIDService().onTransportEvents({press(RemoteCommand::select), release(RemoteCommand::select)});
    });
    delivery.join();  // the main thread runs nothing meanwhile
    // Checked before the main thread settles: the click is already out, while the log is still
    // empty.
    EXPECT_EQ(posted(*harness.input), (std::vector<std::string>{"left down", "left up"}));
    // deliveringThread was written by the other thread and may be read here because that thread
    // has been joined.
    EXPECT_EQ(harness.input->postingThreads(), (std::vector<std::thread::id>{deliveringThread, deliveringThread}));
    EXPECT_TRUE(dashboard.liveEventLog().empty());
    harness.settle();
    EXPECT_EQ(dashboard.liveEventLog(), (std::vector<std::string>{"Select pressed", "Select released"}));
}

TEST_F(DashboardRoutingTest, OneSourcesPressRunsBeforeItsRelease) {
    bind(RemoteCommand::playPause, RemoteAction::shortcut(commandShift4()));
    // The press and the release arrive as two batches, both queued before the one settle below.
    // The keys must still go out in order of arrival, while the log shows the later batch first:
    // "Play/Pause released" above "Play/Pause pressed", the reverse of what a single batch would
    // give.
    dashboard.connectedHIDService().onTransportEvents({press(RemoteCommand::playPause)});
    dashboard.connectedHIDService().onTransportEvents({release(RemoteCommand::playPause)});
    harness.settle();
    EXPECT_EQ(posted(*harness.input), (std::vector<std::string>{"key 21 down 0x120000", "key 21 up 0x120000"}));
    EXPECT_EQ(dashboard.liveEventLog(), (std::vector<std::string>{"Play/Pause released", "Play/Pause pressed"}));
}

}  // namespace
}  // namespace mirelunefeature

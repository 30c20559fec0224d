/*
 * Drives the dashboard model over simulated hardware and compares its state, signal counts,
 * notifications and synthetic mouse events with what each step should cause. The fixture connects
 * its counters once, and the tests clear them after set-up, so that only the step under test is
 * counted. Work from the HID simulation is posted to the main thread and needs processEvents
 * before it can be observed, while audio decoding finishes at its own pace and is awaited with
 * settleUntil.
 */
#include "CoreDashboardSimulation.h"

#include <base/NotificationCenter.h>

#include <gtest/gtest.h>

namespace mirelunefeaturecore {
namespace {

using keelbase::RemoteCommand;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;
using platform::MouseEventType;
using P = CoreDashboardProperty;

PellucorEvent press(RemoteCommand command) { return PellucorEvent::button(command, RemoteButtonPhase::pressed); }
PellucorEvent release(RemoteCommand command) { return PellucorEvent::button(command, RemoteButtonPhase::released); }

std::map<std::string, platform::HidProperty> remoteProperties() {
    return {{"Product", std::string("Siri Remote")}, {"RegistryID", std::int64_t{7}}, {"VendorID", std::int64_t{76}},
            {"ProductID", std::int64_t{0x0315}}, {"Transport", std::string("Bluetooth")}};
}

// Lets a report be written as plain int literals; the iterator constructor converts each one to a
// byte.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

// A model over the simulations that counts the signals of each property.
class CoreDashboardModelTest : public ::testing::Test, public testing::CoreDashboardSimulation {
public:
    // The connections have no context object, so they last as long as the model and its notifier,
    // and their lambdas write to this fixture's members.
    CoreDashboardModelTest() : model(makeModel()) {
        QObject::connect(model.get(), &MireluneCoreDashboardModel::changed, [this](P property) { ++signals[property]; });
        QObject::connect(&model->changes(), &platform::ui::Notifier::changed, [this] { ++keyboardSignals; });
        notificationToken = base::NotificationCenter::defaultCenter().addObserver(
            MireluneCoreDashboardModel::connectionStateChangedNotification, [this](const base::Notification&) { ++connectionNotifications; });
    }
    // The model goes first, while the counters its signals write to still exist; left to member
    // order, the counters would be destroyed before it. Tasks still posted then run while the
    // simulations in the base class are alive.
    ~CoreDashboardModelTest() override {
        base::NotificationCenter::defaultCenter().removeObserver(notificationToken);
        model.reset();
        platform::testing::processEvents();
    }

    // Keeps the order of the recorded events but drops every kind of input other than mouse
    // events.
    std::vector<MouseEventType> mouseEvents() const {
        std::vector<MouseEventType> types;
        for (const auto& event : input->events())
            if (const auto* mouse = std::get_if<platform::testing::RecordingSyntheticInput::MouseEvent>(&event)) types.push_back(mouse->type);
        return types;
    }
    // Also empties the input recorder, so mouse events from the set-up don't show up in the next
    // comparison.
    void resetCounts() {
        signals.clear();
        keyboardSignals = 0;
        connectionNotifications = 0;
        input->clear();
    }

    std::unique_ptr<MireluneCoreDashboardModel> model;
    std::map<P, int> signals;
    int keyboardSignals = 0;
    int connectionNotifications = 0;
    base::NotificationCenter::Token notificationToken{};
};

// Creating the model must not touch the hardware: no HID manager is open here, and one opens once
// useConnectedRemote has been called, as a later test checks.
TEST_F(CoreDashboardModelTest, CreationStartsNothingAndHoldsTheInitialState) {
    EXPECT_EQ(hid.openManagerCount(), 0u);
    EXPECT_TRUE(touches->startedDevices().empty());
    EXPECT_EQ(model->hidStatus(), "Idle");
    EXPECT_EQ(model->packetLoggerStatus(), "PacketLogger idle");
    EXPECT_FALSE(model->audioCaptureDebug().isCapturing);
    EXPECT_EQ(model->siriRemoteBatteryLevel(), std::nullopt);
    EXPECT_EQ(model->keyboardFocusX(), 0.5);
    EXPECT_EQ(model->keyboardFocusY(), 0.5);
    EXPECT_TRUE(model->isKeyboardAnimationsEnabled());
    EXPECT_FALSE(model->isKeyboardContentVisible());
    EXPECT_EQ(model->lastWindowMoveTime(), core::distantPast);
    EXPECT_EQ(model->batterySequenceState(), tappelin::BatterySequenceState::idle);
    EXPECT_FALSE(model->hasLoaded());
}

// The set is signalled once per button event, not once per net change: releasing a button that
// isn't held counts 1, and a press with its release in the same batch counts 2 although the set
// ends as it began. Among the buttons used here, only select produces mouse events.
TEST_F(CoreDashboardModelTest, ButtonBatchesUpdateThePressedSetAndReachTheGestureController) {
    struct Case {
        const char* name;
        std::vector<PellucorEvent> held, batch;
        core::Commands pressedAfter;
        int setSignals;
        std::vector<MouseEventType> mouse;
    };
    const Case cases[] = {
        {"a release of a button not held", {}, {release(RemoteCommand::home)}, {}, 1, {}},
        {"two presses without a release", {}, {press(RemoteCommand::home), press(RemoteCommand::home)}, {RemoteCommand::home}, 2, {}},
        {"press and release in one batch",
         {},
         {press(RemoteCommand::select), release(RemoteCommand::select)},
         {},
         2,
         {MouseEventType::leftMouseDown, MouseEventType::leftMouseUp}},
        {"a release of one of two held", {press(RemoteCommand::up), press(RemoteCommand::select)}, {release(RemoteCommand::up)},
         {RemoteCommand::select}, 1, {}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left pressed. The held buttons are then applied before the
        // reset, so the mouse-down of a held select, for example, isn't taken for a result of the
        // batch.
        model->cleanupActivePressedStates();
        model->appendPressedStates(c.held);
        resetCounts();
        model->appendPressedStates(c.batch);
        EXPECT_EQ(model->activePressedButtons(), c.pressedAfter) << c.name;
        EXPECT_EQ(signals[P::activePressedButtons], c.setSignals) << c.name;
        EXPECT_EQ(mouseEvents(), c.mouse) << c.name;
    }
}

TEST_F(CoreDashboardModelTest, TheHidRemoteDroppingReleasesTheHeldButtons) {
    // Starting to listen opens the manager; the counters are cleared afterwards, so that the
    // arrival below accounts for exactly one connection notification.
    model->useConnectedRemote();
    platform::testing::processEvents();
    EXPECT_EQ(hid.openManagerCount(), 1u);
    resetCounts();

    const auto remote = hid.arrive(remoteProperties());
    platform::testing::processEvents();
    ASSERT_EQ(model->hidDevices().size(), 1u);
    EXPECT_TRUE(model->isHIDListening());
    EXPECT_EQ(connectionNotifications, 1);

    remote->sendReport(0xFF, bytes({0xFF, 0xFB, 0x08, 0x00}));  // select down
    platform::testing::processEvents();
    EXPECT_EQ(model->activePressedButtons(), core::Commands{RemoteCommand::select});
    model->appendPressedStates({press(RemoteCommand::playPause)});  // the packet-logger source, same set
    EXPECT_EQ(model->activePressedButtons(), (core::Commands{RemoteCommand::select, RemoteCommand::playPause}));

    // No release event is sent for either button. Going from one device to none must empty the
    // whole set, including the button that came from the other source.
    hid.remove(remote);
    platform::testing::processEvents();
    EXPECT_TRUE(model->hidDevices().empty());
    EXPECT_TRUE(model->activePressedButtons().empty());
    // The mouse-up comes from the removal itself. Without it the desktop would be left with the
    // left button held down.
    EXPECT_EQ(mouseEvents(), (std::vector<MouseEventType>{MouseEventType::leftMouseDown, MouseEventType::leftMouseUp}));
    EXPECT_EQ(connectionNotifications, 2);
}

// Held buttons are dropped when the list goes from some devices to none. Here it was empty before
// the snapshot too, so a press that came without any HID device survives.
TEST_F(CoreDashboardModelTest, AnEmptySnapshotAfterNoDevicesKeepsTheHeldButtonsButStillNotifies) {
    model->appendPressedStates({press(RemoteCommand::home)});
    resetCounts();
    model->applyHIDSnapshot({"No matching connected HID interfaces", true, {}});
    EXPECT_EQ(model->activePressedButtons(), core::Commands{RemoteCommand::home});
    EXPECT_EQ(model->hidStatus(), "No matching connected HID interfaces");
    EXPECT_EQ(connectionNotifications, 1);
    EXPECT_EQ(signals[P::hidDevices], 0);  // equal list, stored silently

    model->applyHIDSnapshot({"No matching connected HID interfaces", true, {}});
    EXPECT_EQ(connectionNotifications, 2);  // posted whatever changed
    // The first snapshot changed the status from "Idle"; the second brought the same text, so the
    // count stays at 1.
    EXPECT_EQ(signals[P::hidStatus], 1);
}

TEST_F(CoreDashboardModelTest, ACallbackAfterTheModelIsGoneChangesNothing) {
    model->useConnectedRemote();
    hid.arrive(remoteProperties());  // its snapshot's task is posted, not yet run
    // Destroys the model between the posting of the snapshot's task and its run. The task must
    // notice this and post no notification; the fixture's own reset later finds an empty pointer
    // and does nothing.
    model.reset();
    platform::testing::processEvents();
    EXPECT_EQ(connectionNotifications, 0);
}

TEST_F(CoreDashboardModelTest, AVoiceSessionOfOpusPacketsIsCaptured) {
    model->appendPressedStates(testing::voiceSession(4));
    // Waits for all four packets to be decoded, and prints the capture status if that never
    // happens.
    EXPECT_TRUE(settleUntil([&] { return model->audioCaptureDebug().decodedFrameCount == 4; })) << model->audioCaptureDebug().status;
    EXPECT_TRUE(model->audioCaptureDebug().isCapturing);

    model->appendPressedStates({PellucorEvent::voiceSessionEnded()});
    EXPECT_TRUE(settleUntil([&] { return !model->audioCaptureDebug().isCapturing; }));
    // Voice events pass through the same call as button events but must leave the pressed set
    // empty.
    EXPECT_TRUE(model->activePressedButtons().empty());
}

// A set_ call compares and stays silent when the value is equal, whereas a modify_ call can't tell
// whether its function changed anything and so signals each time: inserting 4 into {4} still
// counts 1.
TEST_F(CoreDashboardModelTest, KeyboardAssignmentsSignalOnlyOnChangeAndInPlaceChangesAlways) {
    const tappelin::KeyItem a("A", 0, 1), b("B", 11, 1);
    struct Case {
        const char* name;
        std::function<void(MireluneCoreDashboardModel&)> change;
        int keyboardSignals;
    };
    const Case cases[] = {
        {"the key already highlighted", [&](auto& m) { m.set_highlightedKey(a); }, 0},
        {"another key", [&](auto& m) { m.set_highlightedKey(b); }, 1},
        {"no key", [&](auto& m) { m.set_highlightedKey(std::nullopt); }, 1},
        {"through the protocol, the same key", [&](auto& m) { m.setHighlightedKey(a); }, 0},
        {"the same focus", [](auto& m) { m.set_keyboardFocusX(0.5); }, 0},
        {"an insert of a lit key already lit", [](auto& m) { m.modify_keyBackgroundLitKeyCodes([](auto& codes) { codes.insert(4); }); }, 1},
        {"a key press", [&](auto& m) { m.pressKey(b); }, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from the same highlighted key and lit code. The signals of these
        // assignments are cleared before the change is made.
        model->set_highlightedKey(a);
        model->set_keyBackgroundLitKeyCodes({4});
        resetCounts();
        c.change(*model);
        EXPECT_EQ(keyboardSignals, c.keyboardSignals) << c.name;
    }
    // A press of another key leaves the highlight where the last case's set-up put it.
    model->pressKey(b);
    EXPECT_EQ(model->highlightedKey(), a);
}

TEST_F(CoreDashboardModelTest, FeedbackLookupsUseTheProtocolDefaults) {
    const base::UUID first = base::UUID::random(), second = base::UUID::random(), other = base::UUID::random();
    // The burst of another key sits between the two that match, which shows that the lookup
    // filters by key code and keeps the stored order. A code without an entry, such as 40, gives
    // an empty list and an intensity of 0.
    model->set_activeKeyBursts({{first, 12}, {other, 13}, {second, 12}});
    model->set_keyHaloIntensity({{12, 0.75}});
    EXPECT_EQ(model->activeBurstIDs(12), (std::vector<base::UUID>{first, second}));
    EXPECT_TRUE(model->activeBurstIDs(40).empty());
    EXPECT_EQ(model->haloIntensity(12), 0.75);
    EXPECT_EQ(model->haloIntensity(40), 0.0);
}

// The second call must find the flag set and stay silent. The flag is signalled through the
// model's own signal, not through the keyboard notifier.
TEST_F(CoreDashboardModelTest, LoadingTwiceSignalsOnce) {
    model->loadIfNeeded();
    model->loadIfNeeded();
    EXPECT_TRUE(model->hasLoaded());
    EXPECT_EQ(signals[P::hasLoaded], 1);
    EXPECT_EQ(keyboardSignals, 0);
}

}  // namespace
}  // namespace mirelunefeaturecore

/*
 * Checks the discovery service against a simulated Bluetooth radio: which names count as a remote,
 * what status and obstacle a radio state gives, how the device list is sorted and published, and
 * which calls a connection makes. The fixture records what the service's callbacks deliver, and
 * its clock moves only when a test advances the manual scheduler. A step thus triggers something,
 * settles, and then compares what was recorded. Cases that need a connection from a fresh start
 * build their own simulation and service and go through connectInOwnWorld.
 */
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/SiriRemoteBluetoothUUIDs.h>

#include "PellucorTestSupport.h"
#include <pellucor/testing/ScriptedRemotePeripheral.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/SimulatedBluetooth.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace pellucor {
namespace {

using namespace pellucor_test;
using platform::BluetoothRadioState;
using platform::testing::SimulatedBluetooth;
namespace Property = platform::BluetoothCharacteristicProperty;
namespace UUIDs = SiriRemoteBluetoothUUIDs;

// connectInOwnWorld and connectRemote advertise under this ID, so a peripheral handed to them must
// carry it.
const base::UUID remoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEEFF");
const base::UUID otherID = *base::UUID::fromString("00000000-0000-0000-0000-112233445566");

// Starts a service of a test's own with the radio on and `peripheral` advertising, which connects it.
void connectInOwnWorld(BluetoothRemoteDiscoveryService& service, SimulatedBluetooth& world, SimulatedBluetooth::Peripheral peripheral) {
    world.addPeripheral(std::move(peripheral));
    world.setRadioState(BluetoothRadioState::poweredOn);
    service.startScanning();
    service.drain();
    world.waitUntilIdle();
    // Comes after the scan has settled, since an advertisement is not acted on while nothing
    // scans.
    world.advertise(remoteID, {"Siri Remote", {}}, -40);
    service.drain();
    world.waitUntilIdle();
}

// Gives each test a simulation, the recorders and a service, with no radio state set and no scan
// started. A test does both itself or through connectRemote.
class BluetoothRemoteDiscoveryServiceTest : public ::testing::Test {
protected:
    BluetoothRemoteDiscoveryServiceTest() {
        service.onSnapshotChanged = [this](const BluetoothRemoteDiscoverySnapshot& snapshot) { snapshots.push_back(snapshot); };
        service.onRawPayload = [this](const Bytes& payload) { payloads.push_back(payload); };
        service.onTransportEvents = [this](const std::vector<PellucorEvent>& list) { events.push_back(list); };
        service.onBatteryLevelChanged = [this](std::optional<int> level) { batteryLevels.push_back(level); };
    }

    // Brings both sides to rest: first the service's queued calls run, then the simulation's
    // answers to them. Tests read the recorded vectors after this, because the callbacks do not
    // run inside the calls that cause them.
    void settle() {
        service.drain();
        bluetooth.waitUntilIdle();
    }
    // Starts with the radio on and `peripheral` advertising, which connects it.
    void connectRemote(SimulatedBluetooth::Peripheral peripheral) {
        bluetooth.addPeripheral(std::move(peripheral));
        bluetooth.setRadioState(BluetoothRadioState::poweredOn);
        service.startScanning();
        settle();
        bluetooth.advertise(remoteID, {"Siri Remote", {"1812", "180F"}}, -61);
        settle();
    }
    // Gives every status in the order published, repeats included.
    std::vector<std::string> statuses() const {
        std::vector<std::string> texts;
        for (const auto& snapshot : snapshots) texts.push_back(snapshot.status);
        return texts;
    }

    // The comma expression runs ensureApplication and stores true. As the first member it does so
    // before the scheduler, the simulation and the service are built.
    bool hasApplication = (platform::testing::ensureApplication(), true);  // queues need it
    platform::testing::ManualScheduler scheduler;
    // Stands before the service, so that the service's delays run on the manual clock.
    platform::testing::ScopedSharedScheduler sharedScheduler{scheduler};
    SimulatedBluetooth bluetooth;
    std::vector<BluetoothRemoteDiscoverySnapshot> snapshots;
    std::vector<Bytes> payloads;
    std::vector<std::vector<PellucorEvent>> events;
    std::vector<std::optional<int>> batteryLevels;
    // The last member is destroyed first, and it has to be: its callbacks write to the vectors
    // above.
    BluetoothRemoteDiscoveryService service{bluetooth.factory()};
};

TEST(BluetoothRemoteRecognitionTest, RecognisesRemotesByName) {
    struct Case {
        std::optional<std::string> name;
        bool remote;
    };
    // Remote must be the whole name, in any case, while Siri may stand anywhere unless a reject
    // word occurs. A name of exactly twelve letters and digits also passes if it has both kinds:
    // AB12CD34EF56 does, while twelve letters alone or eleven characters do not.
    const Case cases[] = {
        {std::nullopt, false},
        {"", false},
        {"Magic Keyboard with Siri", false},  // reject words come first
        {"iPad Siri Remote", false},
        {"Remote", true},
        {"rEMOTE", true},
        {"My Remote", false},
        {"Siri Remote", true},
        {"Apple TV", true},
        {"Apple TV Remote", true},
        {"hey siri", true},
        {"Mac mini", false},
        {"AB12CD34EF56", true},
        {"ÄB12CD34EF56", true},           // Unicode letters count
        {"Ä\u0308B12CD34EF56", true},     // 12 user-perceived characters, one with a mark
        {"ABCDEFGHIJKL", false},
        {"123456789012", false},
        {"AB12-D34EF56", false},
        {"AB12CD34EF5", false},
        {"AB12CD34EF567", false},
        {"٣٤٥٦٧٨٩٠١٢AB", true},          // Arabic-Indic digits are numbers
    };
    for (const Case& c : cases)
        EXPECT_EQ(BluetoothRemoteDiscoveryService::isSiriRemote(c.name), c.remote) << c.name.value_or("(none)");
}

// Walks one running service through the radio states without a restart, so each case also shows
// that nothing of the previous obstacle is left over.
TEST_F(BluetoothRemoteDiscoveryServiceTest, RadioStatesBecomeStatusTextsAndObstacles) {
    using enum keelbase::BluetoothScanObstacle;
    struct Case {
        BluetoothRadioState state;
        // Separates the two unsupported cases, which share a status text: the obstacle is
        // noBluetoothService when this is false and noAdapter when it is true.
        bool serviceRuns;
        std::string status;
        bool scanning;
        std::optional<keelbase::BluetoothScanObstacle> obstacle;
    };
    const Case cases[] = {
        {BluetoothRadioState::resetting, true, "Bluetooth is resetting", false, std::nullopt},
        {BluetoothRadioState::unsupported, false, "Bluetooth is not supported on this computer", false, noBluetoothService},
        {BluetoothRadioState::unsupported, true, "Bluetooth is not supported on this computer", false, noAdapter},
        {BluetoothRadioState::unauthorized, true, "Bluetooth permission is not authorized", false, notAuthorized},
        {BluetoothRadioState::poweredOff, true, "Bluetooth is powered off", false, adapterOff},
        {BluetoothRadioState::poweredOn, true, "Scanning for Bluetooth devices", true, std::nullopt},
        {static_cast<BluetoothRadioState>(9), true, "Unknown Bluetooth state", false, std::nullopt},
    };
    service.startScanning();
    settle();
    // No radio state has been reported yet, so the service stays at waiting.
    EXPECT_EQ(statuses(), (std::vector<std::string>{"Starting Bluetooth", "Waiting for Bluetooth state"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Set before the radio state, so that it already holds when the service handles the state
        // change.
        bluetooth.setBluetoothServiceRunning(c.serviceRuns);
        bluetooth.setRadioState(c.state);
        settle();
        EXPECT_EQ(snapshots.back().status, c.status);
        EXPECT_EQ(snapshots.back().isScanning, c.scanning);
        EXPECT_EQ(snapshots.back().obstacle, c.obstacle);
    }
    service.stopScanning();
    settle();
    EXPECT_EQ(snapshots.back().status, "Scan stopped");
    EXPECT_FALSE(bluetooth.isScanning());
    // One central serves the whole run; neither the state changes nor stopping the scan made
    // another.
    EXPECT_EQ(bluetooth.centralCount(), 1u);
}

// The radio is read again on every bus signal that may change it, so one obstacle is reported
// many times over; the log says it once, and again only after it went away and came back.
TEST_F(BluetoothRemoteDiscoveryServiceTest, AnObstacleIsLoggedOnceWhileItLasts) {
    service.startScanning();
    // Settled before the capture starts, so output from starting up stays out of the comparison.
    settle();
    ::testing::internal::CaptureStdout();
    // The first off writes the line, the next two are silent, on ends the obstacle, and the last
    // off writes the line again, which makes two.
    for (BluetoothRadioState state : {BluetoothRadioState::poweredOff, BluetoothRadioState::poweredOff, BluetoothRadioState::poweredOff,
                                      BluetoothRadioState::poweredOn, BluetoothRadioState::poweredOff}) {
        bluetooth.setRadioState(state);
        settle();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Mirelune: No remote can be found: the Bluetooth adapter is off\n"
                                                        "Mirelune: No remote can be found: the Bluetooth adapter is off\n");
}

TEST_F(BluetoothRemoteDiscoveryServiceTest, ListsStrongestFirstThenByName) {
    auto connected = remotePeripheral(otherID, "Siri Remote B");
    // Gets this peripheral listed without an advertisement, because the system already holds a
    // connection to it.
    connected.connectedToSystem = true;
    bluetooth.addPeripheral(connected);
    bluetooth.addPeripheral({remoteID, std::string("Apple TV"), {}, {}, false});
    const base::UUID thirdID = *base::UUID::fromString("00000000-0000-0000-0000-000000000003");
    bluetooth.addPeripheral({thirdID, std::string("Siri Remote A")});
    bluetooth.setRadioState(BluetoothRadioState::poweredOn);
    service.startScanning();
    settle();
    bluetooth.advertise(remoteID, {std::nullopt, {"FEED", "180F"}}, -60);  // the peripheral's own name serves
    settle();
    // Finding a remote stops the scan, so it is started again before the third peripheral
    // advertises.
    service.startScanning();
    settle();
    bluetooth.advertise(thirdID, {"Siri Remote A", {}}, -60);
    settle();
    // Changes to the list alone are published a second later, so the clock must move before the
    // last snapshot is complete.
    scheduler.advance(platform::Duration(1.0));

    std::vector<std::string> names;
    for (const auto& device : snapshots.back().devices) names.push_back(device.name);
    // The first entry has -50 and the other two tie at -60, where the name decides: Apple TV sorts
    // before Siri Remote A.
    EXPECT_EQ(names, (std::vector<std::string>{"Siri Remote B", "Apple TV", "Siri Remote A"}));
    const auto& appleTV = snapshots.back().devices[1];
    // Advertised as FEED, 180F and listed in sorted order.
    EXPECT_EQ(appleTV.serviceUUIDs, (std::vector<std::string>{"180F", "FEED"}));
    EXPECT_EQ(appleTV.state, "Disconnected");  // as it was before the connect request
    EXPECT_EQ(snapshots.back().devices[0].serviceUUIDs, std::vector<std::string>{"180F"});
    // No advertisement gave this peripheral a signal strength; it is listed with -50 all the same,
    // which puts it first here.
    EXPECT_EQ(snapshots.back().devices[0].rssi, -50);
}

// Counts snapshots instead of comparing their lists, since the point is when the service
// publishes.
TEST_F(BluetoothRemoteDiscoveryServiceTest, ListOnlyChangesAreCoalescedIntoOnePublicationASecondLater) {
    auto connected = remotePeripheral(otherID, "Siri Remote");
    connected.connectedToSystem = true;
    connected.reachable = false;  // its connect stays pending
    bluetooth.addPeripheral(connected);
    bluetooth.setRadioState(BluetoothRadioState::poweredOn);
    service.startScanning();
    settle();
    // Starting publishes snapshots of its own, so the counts below are relative to this one.
    const std::size_t afterStart = snapshots.size();

    service.startScanning();  // refreshes the entry only
    service.startScanning();
    settle();
    EXPECT_EQ(snapshots.size(), afterStart);
    // Half a second is too early. The second half completes the wait, and both refreshes come out
    // as one snapshot.
    scheduler.advance(platform::Duration(0.5));
    EXPECT_EQ(snapshots.size(), afterStart);
    scheduler.advance(platform::Duration(0.5));
    EXPECT_EQ(snapshots.size(), afterStart + 1);
    // Nothing is left waiting, as a publication does not schedule the next one.
    scheduler.advance(platform::Duration(5));
    EXPECT_EQ(snapshots.size(), afterStart + 1);

    service.startScanning();  // schedules again
    settle();
    service.connect(otherID);  // a status change publishes at once
    settle();
    // The two are the delayed snapshot from before and the immediate one for the new status; the
    // refresh just made is still waiting.
    ASSERT_EQ(snapshots.size(), afterStart + 2);
    EXPECT_EQ(snapshots.back().status, "Connecting to Siri Remote");
    scheduler.advance(platform::Duration(1.0));  // the pending publication still fires
    ASSERT_EQ(snapshots.size(), afterStart + 3);
    EXPECT_EQ(snapshots.back().status, "Connecting to Siri Remote");
}

// Follows one connection from its first call through a drop to the reconnection, with the key
// state carried across.
TEST_F(BluetoothRemoteDiscoveryServiceTest, ConnectionSubscribesReadsAndEnablesInputOncePerConnection) {
    connectRemote(remotePeripheral(remoteID, "Siri Remote"));
    // The order is part of the check: services come first, then characteristics, then the reads,
    // subscriptions and the enable write of AF. For 2A4D that write comes after its subscription
    // and read.
    const std::vector<std::string> setUp = {
        "connect 00000000-0000-0000-0000-AABBCCDDEEFF",
        "discoverServices 180F 1812 8341F2B4-C013-4F04-8197-C4CDB42E26DC",
        "discoverCharacteristics 180F: 2A19 2A1A",
        "discoverCharacteristics 1812: 2A4D",
        "discoverCharacteristics 8341F2B4-C013-4F04-8197-C4CDB42E26DC: 30E69638-3752-4FEB-A3AA-3226BCD05ACE",
        "read 2A19",
        "subscribe 2A19",
        "subscribe 2A1A",
        "subscribe 2A4D",
        "read 2A4D",
        "write 2A4D AF withResponse",
        "subscribe 30E69638-3752-4FEB-A3AA-3226BCD05ACE",
    };
    std::vector<std::string> calls = bluetooth.calls();
    // begin() + 3 below needs at least three calls to stay inside the vector.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector(calls.begin() + 3, calls.end()), setUp);  // after retrieveConnected, scan, stopScan
    EXPECT_EQ(snapshots.back().status, "Connected to Siri Remote");
    EXPECT_EQ(snapshots.back().connectedDeviceID, remoteID);
    EXPECT_EQ(batteryLevels, (std::vector<std::optional<int>>{100}));
    // Either no payload or a single empty one is accepted after the setup.
    EXPECT_TRUE(payloads.empty() || payloads == std::vector<Bytes>{{}});

    // Values: battery, an empty battery value, the power state, a transport press.
    payloads.clear();
    bluetooth.deliverValue(remoteID, batteryHandle, Bytes{});
    // The same bytes as the voice value below, yet from this handle they give neither a payload
    // nor an event.
    bluetooth.deliverValue(remoteID, powerHandle, hex("08 00"));
    bluetooth.deliverValue(remoteID, voiceHandle, hex("08 00"));
    bluetooth.deliverValue(remoteID, reportHandle, std::nullopt);
    // Read as a mask, 00 00 means no key is down and would release select. The error makes the
    // service drop the value, so only the press is recorded.
    bluetooth.deliverValue(remoteID, reportHandle, hex("00 00"), std::string("failed"));
    settle();
    // Still the single level of 100 from the setup; the empty battery value reports nothing.
    EXPECT_EQ(batteryLevels.size(), 1u);
    EXPECT_EQ(payloads, std::vector<Bytes>{hex("08 00")});
    // 08 00 is read as the mask 0x0800, whose one set bit is select.
    EXPECT_EQ(events, (std::vector<std::vector<PellucorEvent>>{{pressed(RemoteCommand::select)}}));

    // A reconnection writes the enable byte again, and the same parser sees the release.
    bluetooth.clearCalls();
    // The service connects again by itself after the drop. The calls were cleared just before, so
    // the count below covers this connection alone.
    bluetooth.dropConnection(remoteID, std::string("Connection timed out"));
    settle();
    // Gives a release only because the parser still holds 0x0800 from before the drop; one that
    // started from an empty mask would see no change.
    bluetooth.deliverValue(remoteID, voiceHandle, hex("00 00"));
    settle();
    std::vector<std::string> again = bluetooth.calls();
    EXPECT_EQ(std::ranges::count(again, "write 2A4D AF withResponse"), 1);
    EXPECT_EQ(events.back(), (std::vector<PellucorEvent>{released(RemoteCommand::select)}));
}

TEST_F(BluetoothRemoteDiscoveryServiceTest, EnableWriteTypeFollowsThePropertyBits) {
    struct Case {
        std::uint8_t bits;
        std::vector<std::string> writes;
    };
    // A write with response wins when both bits are set, and with neither bit nothing is written
    // at all.
    const Case cases[] = {
        {Property::write | Property::writeWithoutResponse, {"write 2A4D AF withResponse"}},
        {Property::writeWithoutResponse, {"write 2A4D AF withoutResponse"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        // A new simulation per case keeps the recorded calls apart.
        SimulatedBluetooth world;
        std::vector<std::string> writes;
        {
            // Ends with this block, before the simulation it was built from.
            BluetoothRemoteDiscoveryService fresh(world.factory());
            connectInOwnWorld(fresh, world, remotePeripheral(remoteID, "Siri Remote", c.bits));
            for (const std::string& call : world.calls())
                if (call.starts_with("write")) writes.push_back(call);
        }
        EXPECT_EQ(writes, c.writes) << int(c.bits);
    }
}

// The steps build on each other: the remote connected at the top stays the connected one until the
// user disconnect.
TEST_F(BluetoothRemoteDiscoveryServiceTest, DisconnectionsAndFailures) {
    bluetooth.addPeripheral({otherID, std::string("Siri Remote Two"), {}, {}, false});
    connectRemote(remotePeripheral(remoteID, "Siri Remote"));

    // Another peripheral going away leaves the connected one, but empties the characteristic sets.
    bluetooth.dropConnection(otherID);
    settle();
    EXPECT_EQ(snapshots.back().status, "Disconnected from Siri Remote Two");
    EXPECT_EQ(snapshots.back().connectedDeviceID, remoteID);
    // The connection test gets a select press from these bytes on this handle.
    bluetooth.deliverValue(remoteID, voiceHandle, hex("08 00"));
    settle();
    EXPECT_TRUE(events.empty());

    // Radio off while connected.
    bluetooth.setRadioState(BluetoothRadioState::poweredOff);
    settle();
    // The device list is taken from the snapshot itself, so only the other fields are checked. The
    // connected ID stays although the radio is off.
    EXPECT_EQ(snapshots.back(), (BluetoothRemoteDiscoverySnapshot{"Bluetooth is powered off", false, snapshots.back().devices, remoteID,
                                                                 keelbase::BluetoothScanObstacle::adapterOff}));

    // A user disconnect: the remote is asked for again at once.
    bluetooth.setReachable(remoteID, false);
    bluetooth.clearCalls();
    batteryLevels.clear();
    service.disconnect();
    settle();
    EXPECT_EQ(snapshots.back().status, "Disconnected from Siri Remote");
    EXPECT_EQ(snapshots.back().connectedDeviceID, std::nullopt);
    // The disconnection reports the battery level as unknown, once.
    EXPECT_EQ(batteryLevels, (std::vector<std::optional<int>>{std::nullopt}));
    EXPECT_EQ(bluetooth.calls(), (std::vector<std::string>{"cancel 00000000-0000-0000-0000-AABBCCDDEEFF",
                                                           "connect 00000000-0000-0000-0000-AABBCCDDEEFF"}));
    service.disconnect();  // nothing connected: nothing asked
    settle();
    // Still the cancel and the connect from the first disconnect.
    EXPECT_EQ(bluetooth.calls().size(), 2u);

    // Failures name the reason, or "Unknown error".
    struct Failure {
        std::optional<std::string> error;
        std::string status;
    };
    for (const Failure& f : {Failure{std::string("Peer removed pairing information"),
                                     "Failed to connect to Siri Remote: Peer removed pairing information"},
                             Failure{std::nullopt, "Failed to connect to Siri Remote: Unknown error"}}) {
        SimulatedBluetooth world;
        std::vector<std::string> seen;
        {
            // Declared after seen and ended by the block, so its callback cannot write to a vector
            // that is gone.
            BluetoothRemoteDiscoveryService fresh(world.factory());
            fresh.onSnapshotChanged = [&](const BluetoothRemoteDiscoverySnapshot& snapshot) { seen.push_back(snapshot.status); };
            auto failing = remotePeripheral(remoteID, "Siri Remote");
            failing.connectFailure = f.error;
            connectInOwnWorld(fresh, world, failing);
        }
        // back() on an empty vector is undefined, so the test has to stop here in that case.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), f.status);
    }
}

TEST_F(BluetoothRemoteDiscoveryServiceTest, UnknownDevicesAndDiscoveryErrors) {
    // Called before any scan, so the service knows no device under this ID.
    service.connect(otherID);
    settle();
    EXPECT_EQ(snapshots.back().status, "Device is no longer available");

    auto broken = remotePeripheral(remoteID, "Siri Remote");
    // The connection itself succeeds; only the discovery after it fails, and its error text ends
    // up in the status.
    broken.serviceDiscoveryError = "Attribute not found";
    connectRemote(broken);
    EXPECT_EQ(snapshots.back().status, "Service discovery failed: Attribute not found");

    // The fixture's service has already connected its remote, so the second error gets a
    // simulation of its own.
    SimulatedBluetooth world;
    std::vector<std::string> seen;
    {
        BluetoothRemoteDiscoveryService fresh(world.factory());
        fresh.onSnapshotChanged = [&](const BluetoothRemoteDiscoverySnapshot& snapshot) { seen.push_back(snapshot.status); };
        auto failing = remotePeripheral(remoteID, "Siri Remote");
        failing.characteristicDiscoveryError = "Insufficient authentication";
        connectInOwnWorld(fresh, world, failing);
        world.advertise(otherID, {"Keyboard", {}}, -40);  // not scanning any more
        fresh.drain();
        world.waitUntilIdle();
    }
    // Read after the service has ended, so this also shows that neither the keyboard's
    // advertisement nor the shutdown replaced the error status.
    EXPECT_EQ(seen.back(), "Characteristic discovery failed: Insufficient authentication");
}

}  // namespace
}  // namespace pellucor

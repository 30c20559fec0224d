/*
 * Runs the system's Bluetooth central against a mocked BlueZ on a private bus. A recorder owns the
 * central on a serial queue: tests send it requests through that queue, and its callbacks store
 * what they report under a mutex, where the test thread waits for it. The tests then compare both
 * sides, what the central reported and which calls the mock received. They go from the radio's
 * state through discovery and connecting to reading, subscribing and writing, and a GattSession
 * holds the set-up the last ones share.
 */
#include <platform/BluetoothCentral.h>
#include <platform/SerialQueue.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateBluez.h>
#include <platform/testing/Testing.h>

#include <QDBusObjectPath>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

namespace platform {
namespace {

// The identifier carries the device address in its last twelve digits, here AA:BB:CC:DD:EE:FF,
// with zeros before them.
const base::UUID remoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEEFF");

// Records what the central reports; the central lives on its own queue, as in the program.
class Recorder final : public BluetoothCentralDelegate {
public:
    // Returns before the central exists. That is enough, because whatever onQueue posts later runs
    // behind this step on the same serial queue.
    Recorder() : queue_("com.mirelune.tests.bluetooth") {
        queue_.post([this] { central_ = systemBluetoothCentralFactory()(*this, queue_.handle()); });
    }
    // The central is destroyed on the queue it lives on, and the drain waits for that, so no
    // callback can reach a recorder whose members are already gone.
    ~Recorder() {
        queue_.post([this] { central_.reset(); });
        queue_.drain();
    }

    // Runs `step` on the queue with the central and hands back its result.
    template <class Step>
    auto onQueue(Step step) {
        // The promise takes the type the step returns, void included, which is why the two
        // branches below set it differently.
        std::promise<decltype(step(std::declval<BluetoothCentral&>()))> result;
        // Capturing by reference works because get() holds this frame until the step has run. For
        // the same reason it must not be called from the queue itself, which would wait for its
        // own next step, nor with mutex_ held, which a callback ahead in the queue may need.
        queue_.post([&] {
            if constexpr (std::is_void_v<decltype(step(*central_))>) {
                step(*central_);
                result.set_value();
            } else {
                result.set_value(step(*central_));
            }
        });
        return result.get_future().get();
    }
    // The condition runs with mutex_ held, so it may read the recorded fields directly but must
    // not call a method here that locks again, such as eventsSoFar() or saw().
    bool waitFor(const std::function<bool()>& done) {
        return testing::eventually([&] {
            std::lock_guard lock(mutex_);
            return done();
        });
    }
    std::vector<std::string> eventsSoFar() {
        std::lock_guard lock(mutex_);
        return events;
    }
    BluetoothRadioState radio() {
        return onQueue([](BluetoothCentral& central) { return central.state(); });
    }

    void centralDidUpdateState() override {
        // Both values are read in the same callback, so a reading pairs the radio with the service
        // as they stood together, and before the lock, so the central is not called with it held.
        const Reading reading{central_->state(), central_->hasBluetoothService()};
        std::lock_guard lock(mutex_);
        ++stateUpdates;
        readings.push_back(reading);
    }
    // Whether the latest report is `reading`, waiting for it.
    bool reads(BluetoothRadioState radio, bool hasService) {
        // Looks at the last reading and not at the history, so a state that comes back later can
        // be waited for again: unsupported without a service both opens and closes the radio test.
        return waitFor([&] { return !readings.empty() && readings.back() == Reading{radio, hasService}; });
    }
    void didDiscover(const base::UUID& peripheral, const BluetoothAdvertisement& advertisement, int rssi) override {
        std::lock_guard lock(mutex_);
        discoveries.push_back({peripheral, advertisement, rssi});
    }
    void didConnect(const base::UUID&) override { note("connected"); }
    void didFailToConnect(const base::UUID&, const std::optional<std::string>& error) override { note("failed " + error.value_or("")); }
    void didDisconnect(const base::UUID&, const std::optional<std::string>&) override { note("disconnected"); }
    void didDiscoverServices(const base::UUID&, const std::optional<std::string>& error) override {
        // A failure gets a text of its own, so a wait for "services" does not end on it.
        note(error ? "services failed " + *error : "services");
    }
    void didDiscoverCharacteristics(const base::UUID&, const BluetoothGattService& service, const std::optional<std::string>&) override {
        std::lock_guard lock(mutex_);
        // The service is stored under the same lock as its event, so whoever sees one sees the
        // other.
        discoveredService = service;
        events.push_back("characteristics");
    }
    void didUpdateValue(const base::UUID&, const BluetoothCharacteristic& characteristic,
                        const std::optional<std::vector<std::uint8_t>>& value, const std::optional<std::string>&) override {
        // Bytes are written in decimal: 0x01 0x02 becomes "value <uuid> 1 2". A missing value and
        // an empty one both leave just the uuid.
        std::string text = "value " + characteristic.uuid;
        for (std::uint8_t byte : value.value_or(std::vector<std::uint8_t>{})) text += " " + std::to_string(byte);
        note(text);
    }
    // Matches the whole text of an event anywhere in the history, including one from earlier in
    // the test.
    bool saw(const std::string& event) {
        return waitFor([&] { return std::ranges::find(events, event) != events.end(); });
    }

    struct Discovery {
        base::UUID id;
        BluetoothAdvertisement advertisement;
        int rssi;
    };
    struct Reading {
        BluetoothRadioState radio;
        bool hasService;
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    // The callbacks write these on the queue under mutex_; a condition passed to waitFor reads
    // them under the same lock.
    int stateUpdates = 0;
    std::vector<Reading> readings;
    std::vector<Discovery> discoveries;
    std::vector<std::string> events;
    std::optional<BluetoothGattService> discoveredService;

private:
    // Takes the lock itself, so a callback that already holds it adds to events directly.
    void note(std::string event) {
        std::lock_guard lock(mutex_);
        events.push_back(std::move(event));
    }

    std::mutex mutex_;
    SerialQueue queue_;
    std::unique_ptr<BluetoothCentral> central_;
};

TEST(BluetoothAddressTest, OnlyTheSystemCentralsIdentifiersStandForAnAddress) {
    // An address is expected where the first ten bytes are zero, and it keeps its own leading
    // zeros: ...0000000000A1 gives 00:00:00:00:00:A1. A single 1 ahead of the last six bytes is
    // enough to give none.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"00000000-0000-0000-0000-AABBCCDDEEFF", "AA:BB:CC:DD:EE:FF"},
        {"00000000-0000-0000-0000-0000000000A1", "00:00:00:00:00:A1"},
        {"00000000-0000-0000-0001-AABBCCDDEEFF", std::nullopt},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", std::nullopt},
    };
    for (const auto& [identifier, address] : cases) EXPECT_EQ(bluetoothAddress(*base::UUID::fromString(identifier)), address) << identifier;
}

TEST(BluetoothCentralIntegrationTest, WithoutBluezTheRadioIsUnsupportedAndNoServiceRuns) {
    testing::PrivateBluez bus(false);
    Recorder recorder;
    EXPECT_TRUE(recorder.reads(BluetoothRadioState::unsupported, false));
}

// The central reads the radio only when the bus says it may have changed, so one central sees
// BlueZ start without an adapter, its adapter come and power off, and BlueZ stop.
TEST(BluetoothCentralIntegrationTest, RadioStateFollowsBluezAndTheAdapter) {
    testing::PrivateBluez bus(false);
    Recorder recorder;
    ASSERT_TRUE(recorder.reads(BluetoothRadioState::unsupported, false));
    {
        // BlueZ is on the bus for the length of this block; leaving the block takes it away, which
        // the last expectation waits for.
        testing::PrivateBluez bluez;
        // The radio is unsupported before and after BlueZ starts, so the service flag alone tells
        // the two apart.
        ASSERT_TRUE(recorder.reads(BluetoothRadioState::unsupported, true)) << "BlueZ without an adapter";
        bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
        ASSERT_TRUE(recorder.reads(BluetoothRadioState::poweredOn, true));
        bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", false);
        ASSERT_TRUE(recorder.reads(BluetoothRadioState::poweredOff, true));
    }
    EXPECT_TRUE(recorder.reads(BluetoothRadioState::unsupported, false));
}

TEST(BluetoothCentralIntegrationTest, DiscoversAndListsConnectedDevices) {
    testing::PrivateBluez bluez;
    bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
    bluez.mock("AddDevice", {"hci0", "AA:BB:CC:DD:EE:FF", "Siri Remote"});
    // The device is there before the central, so the scan has to report what BlueZ already knows
    // and not just what appears later.
    Recorder recorder;
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.stateUpdates > 0; }));
    recorder.onQueue([](BluetoothCentral& central) { central.scanForPeripherals(); });
    ASSERT_TRUE(recorder.waitFor([&] { return !recorder.discoveries.empty(); }));
    EXPECT_EQ(recorder.discoveries[0].id, remoteID);
    EXPECT_EQ(bluetoothAddress(recorder.discoveries[0].id), "AA:BB:CC:DD:EE:FF") << "the address BlueZ has";
    EXPECT_EQ(recorder.discoveries[0].rssi, -79);
    EXPECT_EQ(recorder.discoveries[0].advertisement.localName, "Siri Remote");
    recorder.onQueue([](BluetoothCentral& central) { central.stopScan(); });

    auto connected = [&] {
        // The short 180F has to match the full 0000180f-0000-1000-8000-00805f9b34fb that the
        // device lists below.
        return recorder.onQueue([](BluetoothCentral& central) { return central.retrieveConnectedPeripherals({"180F"}); });
    };
    // The device is known by now but not connected, so it must not be listed.
    EXPECT_TRUE(connected().empty());
    bluez.mock("ConnectDevice", {"hci0", "AA:BB:CC:DD:EE:FF"});
    const QString device = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF";
    bluez.setProperty(device, "org.bluez.Device1", "UUIDs",
                      QStringList{"00001812-0000-1000-8000-00805f9b34fb", "0000180f-0000-1000-8000-00805f9b34fb"});
    EXPECT_EQ(connected(), std::vector<base::UUID>{remoteID});
    EXPECT_EQ(recorder.onQueue([](BluetoothCentral& central) { return central.name(remoteID); }), "Siri Remote");
}

// Each attempt the adapter that is off refuses ends in the timer of the next attempt, not in a
// failure; the clock is the test's, so the attempts follow one another as it moves.
TEST(BluetoothCentralIntegrationTest, AConnectRequestWaitsOutAnAdapterThatIsOff) {
    testing::ManualScheduler clock;
    // Put in place before the recorder, so the central sets its timers on this clock, and removed
    // after the recorder has destroyed the central.
    const testing::ScopedSharedScheduler shared(clock);
    testing::PrivateBluez bluez;
    bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
    bluez.mock("AddDevice", {"hci0", "AA:BB:CC:DD:EE:FF", "Siri Remote"});
    bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", false);
    const QString device = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF";
    Recorder recorder;
    ASSERT_TRUE(recorder.reads(BluetoothRadioState::poweredOff, true));
    recorder.onQueue([](BluetoothCentral& central) { central.connect(remoteID); });
    // One pending timer means the last attempt was refused and the next is set.
    auto nextAttemptIsSet = [&] { return testing::eventually([&] { return clock.pendingTimerCount() == 1; }); };
    ASSERT_TRUE(nextAttemptIsSet());
    // Moving the clock fires the timer just seen, so the one waited for next belongs to a new
    // attempt.
    clock.advance(Duration(1.0));
    ASSERT_TRUE(nextAttemptIsSet()) << "the second attempt was refused as well";
    EXPECT_EQ(recorder.eventsSoFar(), std::vector<std::string>{});  // no failure reported
    // The refused attempts never got as far as the device.
    EXPECT_EQ(std::ranges::count(bluez.calls(device), "Connect"), 0);
    bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", true);
    // The clock moves on only after the central has seen the power come back, so the next attempt
    // meets an adapter that is on.
    ASSERT_TRUE(recorder.reads(BluetoothRadioState::poweredOn, true));
    clock.advance(Duration(1.0));
    EXPECT_TRUE(recorder.waitFor([&] { return std::ranges::count(bluez.calls(device), "Connect") == 1; }));
}

// The remote as BlueZ shows it once connected: a battery service, and the vendor service with its
// notifying characteristic (and that one's client configuration) beside a second characteristic.
struct MockedRemote {
    // Object paths on the mocked bus, for setting properties and counting calls.
    QString device, notifying;
};

// Upper case, as the central reports them; the mock is given lower case, so the comparisons also
// cover the conversion.
const std::string vendorService = "8341F2B4-C013-4F04-8197-C4CDB42E26DC";
const std::string vendorNotify = "30E69638-3752-4FEB-A3AA-3226BCD05ACE";

// Builds from the outside in, since each service needs the path of its device and each
// characteristic that of its service.
MockedRemote addRemote(testing::PrivateBluez& bluez) {
    auto lower = [](const std::string& uuid) { return QString::fromStdString(uuid).toLower(); };
    bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
    MockedRemote remote;
    remote.device = bluez.mockPath("AddDevice", {"hci0", "AA:BB:CC:DD:EE:FF", "Siri Remote"});
    const QString battery = bluez.mockPath("AddGattService", {remote.device, "0000180f-0000-1000-8000-00805f9b34fb"});
    bluez.mock("AddGattCharacteristic", {battery, "00002a19-0000-1000-8000-00805f9b34fb", QStringList{"read", "notify"}, QByteArray("\x64")});
    const QString vendor = bluez.mockPath("AddGattService", {remote.device, lower(vendorService)});
    // These two bytes are what a read returns, reported as "1 2".
    remote.notifying = bluez.mockPath("AddGattCharacteristic", {vendor, lower(vendorNotify), QStringList{"read", "notify", "write-without-response"},
                                                                QByteArray::fromHex("0102")});
    bluez.mock("AddGattDescriptor", {remote.notifying, "00002902-0000-1000-8000-00805f9b34fb"});
    // A second characteristic in the same service, so that a filtered discovery returning one
    // shows that the filter worked.
    bluez.mock("AddGattCharacteristic", {vendor, "8341f2b4-c013-4f04-8197-c4cdb42e26dd", QStringList{"read", "write"}, QByteArray()});
    return remote;
}

// That remote, and a central on the recorder that connects to it and finds its notifying characteristic.
struct GattSession {
    GattSession() : remote(addRemote(bluez)) { EXPECT_TRUE(recorder.waitFor([&] { return recorder.stateUpdates > 0; })); }

    // Waits until the mock has seen `call` on the object `times` times.
    bool called(const QString& path, const std::string& call, int times = 1) {
        return recorder.waitFor([&] { return std::ranges::count(bluez.calls(path), call) == times; });
    }
    // The link is up once BlueZ has resolved the services, as bluetoothd reports after its
    // discovery; this is the connection's `attempt`th Connect.
    void connect(int attempt) {
        recorder.onQueue([](BluetoothCentral& central) { central.connect(remoteID); });
        ASSERT_TRUE(called(remote.device, "Connect", attempt));
        // Connect has been called but the services are not resolved yet, so the link must not
        // count as up.
        EXPECT_EQ(recorder.onQueue([](BluetoothCentral& central) { return central.peripheralState(remoteID); }), BluetoothPeripheralState::connecting);
        bluez.setProperty(remote.device, "org.bluez.Device1", "ServicesResolved", true);
        // Counted instead of looked up with saw(), because the "connected" of an earlier attempt
        // stays in the history.
        ASSERT_TRUE(recorder.waitFor([&] { return std::ranges::count(recorder.events, "connected") == attempt; }));
    }
    // Discovers with filters: only the vendor service, and of it only the notifying characteristic.
    std::optional<BluetoothCharacteristic> discoverNotifying() {
        // Forgets the service of an earlier discovery, which would otherwise end the wait below at
        // once.
        recorder.discoveredService.reset();
        recorder.onQueue([](BluetoothCentral& central) { central.discoverServices(remoteID, {vendorService}); });
        if (!recorder.saw("services")) return std::nullopt;
        const auto services = recorder.onQueue([](BluetoothCentral& central) { return central.services(remoteID); });
        // The remote has two services, battery and vendor; one left shows the filter at work. No
        // list at all counts as zero.
        EXPECT_EQ(services.value_or(std::vector<BluetoothGattService>{}).size(), 1u);
        if (!services || services->empty()) return std::nullopt;
        EXPECT_EQ(services->front().uuid, vendorService);
        recorder.onQueue([&](BluetoothCentral& central) { central.discoverCharacteristics(remoteID, services->front(), {vendorNotify}); });
        if (!recorder.waitFor([&] { return recorder.discoveredService.has_value(); })) return std::nullopt;
        EXPECT_EQ(recorder.discoveredService->characteristics.size(), 1u);
        if (recorder.discoveredService->characteristics.empty()) return std::nullopt;
        return recorder.discoveredService->characteristics.front();
    }

    // The order matters: the remote is added to a running mock, and the recorder comes last, so
    // its central starts with the remote in place and is gone before the bus is.
    testing::PrivateBluez bluez;
    MockedRemote remote;
    Recorder recorder;
};

TEST(BluetoothCentralIntegrationTest, ConnectsDiscoversReadsSubscribesWritesAndDisconnects) {
    GattSession session;
    Recorder& recorder = session.recorder;
    // An ASSERT inside connect() leaves only connect(), so the test has to stop itself here.
    ASSERT_NO_FATAL_FAILURE(session.connect(1));
    const auto characteristic = session.discoverNotifying();
    ASSERT_TRUE(characteristic);
    EXPECT_EQ(characteristic->uuid, vendorNotify);
    using namespace BluetoothCharacteristicProperty;
    // Compared as a whole, so a property too many fails too; these are the three flags the mock
    // was given.
    EXPECT_EQ(characteristic->properties, read | notify | writeWithoutResponse);

    // In one turn, so the subscription waits behind the read in Qt's queue of GATT requests.
    recorder.onQueue([&](BluetoothCentral& central) {
        central.readValue(remoteID, *characteristic);
        central.setNotifyValue(remoteID, *characteristic, true);
    });
    EXPECT_TRUE(recorder.saw("value " + vendorNotify + " 1 2"));
    EXPECT_TRUE(session.called(session.remote.notifying, "StartNotify"));
    // Subscribing after the read must not be undone by it.
    EXPECT_EQ(std::ranges::count(session.bluez.calls(session.remote.notifying), "StopNotify"), 0);
    recorder.onQueue([&](BluetoothCentral& central) { central.writeValue(remoteID, *characteristic, {0xAF}, BluetoothWriteType::withoutResponse); });
    // The mock logs the byte 0xAF as "af", and the command type is how BlueZ is told to write
    // without a response.
    EXPECT_TRUE(session.called(session.remote.notifying, "WriteValue af {type=command}"));
    // A changed Value is how BlueZ delivers a notification: fb 08 00 arrives as 251 8 0.
    session.bluez.setProperty(session.remote.notifying, "org.bluez.GattCharacteristic1", "Value", QByteArray::fromHex("fb0800"));
    EXPECT_TRUE(recorder.saw("value " + vendorNotify + " 251 8 0"));

    recorder.onQueue([](BluetoothCentral& central) { central.cancelConnection(remoteID); });
    ASSERT_TRUE(recorder.saw("disconnected"));
    EXPECT_TRUE(session.called(session.remote.device, "Disconnect"));
    EXPECT_EQ(recorder.onQueue([](BluetoothCentral& central) { return central.peripheralState(remoteID); }), BluetoothPeripheralState::disconnected);
    // The full list also rules out anything extra, such as a value reported twice or a second
    // disconnect.
    EXPECT_EQ(recorder.eventsSoFar(), (std::vector<std::string>{"connected", "services", "characteristics", "value " + vendorNotify + " 1 2",
                                                               "value " + vendorNotify + " 251 8 0", "disconnected"}));
}

TEST(BluetoothCentralIntegrationTest, AfterTheRemoteDropsTheLinkAReconnectionDiscoversAfresh) {
    GattSession session;
    ASSERT_NO_FATAL_FAILURE(session.connect(1));
    ASSERT_TRUE(session.discoverNotifying());
    // The link goes down from BlueZ's side, without a cancelConnection from the central.
    session.bluez.mock("DisconnectDevice", {"hci0", "AA:BB:CC:DD:EE:FF"});
    ASSERT_TRUE(session.recorder.saw("disconnected"));
    // An empty list, not a missing one: the peripheral is still known, but the services of the old
    // link are forgotten.
    EXPECT_EQ(session.recorder.onQueue([](BluetoothCentral& central) { return central.services(remoteID); }), std::vector<BluetoothGattService>{});

    ASSERT_NO_FATAL_FAILURE(session.connect(2));
    const auto characteristic = session.discoverNotifying();
    ASSERT_TRUE(characteristic);
    // Uses the characteristic found on the new link, so the read shows that the second discovery
    // gave one that works.
    session.recorder.onQueue([&](BluetoothCentral& central) { central.readValue(remoteID, *characteristic); });
    EXPECT_TRUE(session.recorder.saw("value " + vendorNotify + " 1 2"));
}

}  // namespace
}  // namespace platform

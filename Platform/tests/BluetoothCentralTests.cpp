#include <platform/BluetoothCentral.h>
#include <platform/SerialQueue.h>
#include <platform/testing/PrivateBluez.h>
#include <platform/testing/Testing.h>

#include <QDBusObjectPath>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <future>
#include <mutex>
#include <thread>

namespace platform {
namespace {

const base::UUID remoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEEFF");

// Records what the central reports; the central lives on its own queue, as in the program.
class Recorder final : public BluetoothCentralDelegate {
public:
    Recorder() : queue_("com.mirelune.tests.bluetooth") {
        queue_.post([this] { central_ = systemBluetoothCentralFactory()(*this, queue_.handle()); });
    }
    ~Recorder() {
        queue_.post([this] { central_.reset(); });
        queue_.drain();
    }

    // Runs `step` on the queue with the central and hands back its result.
    template <class Step>
    auto onQueue(Step step) {
        std::promise<decltype(step(std::declval<BluetoothCentral&>()))> result;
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
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (done()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::vector<std::string> eventsSoFar() {
        std::lock_guard lock(mutex_);
        return events;
    }
    BluetoothRadioState radio() {
        return onQueue([](BluetoothCentral& central) { return central.state(); });
    }

    void centralDidUpdateState() override {
        std::lock_guard lock(mutex_);
        ++stateUpdates;
    }
    void didDiscover(const base::UUID& peripheral, const BluetoothAdvertisement& advertisement, int rssi) override {
        std::lock_guard lock(mutex_);
        discoveries.push_back({peripheral, advertisement, rssi});
    }
    void didConnect(const base::UUID&) override { note("connected"); }
    void didFailToConnect(const base::UUID&, const std::optional<std::string>& error) override { note("failed " + error.value_or("")); }
    void didDisconnect(const base::UUID&, const std::optional<std::string>&) override { note("disconnected"); }
    void didDiscoverServices(const base::UUID&, const std::optional<std::string>& error) override {
        note(error ? "services failed " + *error : "services");
    }
    void didDiscoverCharacteristics(const base::UUID&, const BluetoothGattService& service, const std::optional<std::string>&) override {
        std::lock_guard lock(mutex_);
        discoveredService = service;
        events.push_back("characteristics");
    }
    void didUpdateValue(const base::UUID&, const BluetoothCharacteristic& characteristic,
                        const std::optional<std::vector<std::uint8_t>>& value, const std::optional<std::string>&) override {
        std::string text = "value " + characteristic.uuid;
        for (std::uint8_t byte : value.value_or(std::vector<std::uint8_t>{})) text += " " + std::to_string(byte);
        note(text);
    }
    bool saw(const std::string& event) {
        return waitFor([&] { return std::ranges::find(events, event) != events.end(); });
    }

    struct Discovery {
        base::UUID id;
        BluetoothAdvertisement advertisement;
        int rssi;
    };
    int stateUpdates = 0;
    std::vector<Discovery> discoveries;
    std::vector<std::string> events;
    std::optional<BluetoothGattService> discoveredService;

private:
    void note(std::string event) {
        std::lock_guard lock(mutex_);
        events.push_back(std::move(event));
    }

    std::mutex mutex_;
    SerialQueue queue_;
    std::unique_ptr<BluetoothCentral> central_;
};

TEST(BluetoothCentralIntegrationTest, WithoutBluezTheRadioIsUnsupported) {
    testing::PrivateBluez bus(false);
    Recorder recorder;
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.stateUpdates > 0; }));
    EXPECT_EQ(recorder.radio(), BluetoothRadioState::unsupported);
}

TEST(BluetoothCentralIntegrationTest, RadioStateFollowsTheAdapter) {
    testing::PrivateBluez bluez;
    {
        Recorder without;
        ASSERT_TRUE(without.waitFor([&] { return without.stateUpdates > 0; }));
        EXPECT_EQ(without.radio(), BluetoothRadioState::unsupported);  // no adapter yet
    }
    bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
    Recorder recorder;
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.stateUpdates > 0; }));
    EXPECT_EQ(recorder.radio(), BluetoothRadioState::poweredOn);
    bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", false);
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.stateUpdates > 1; }));
    EXPECT_EQ(recorder.radio(), BluetoothRadioState::poweredOff);
}

TEST(BluetoothCentralIntegrationTest, DiscoversAndListsConnectedDevices) {
    testing::PrivateBluez bluez;
    bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
    bluez.mock("AddDevice", {"hci0", "AA:BB:CC:DD:EE:FF", "Siri Remote"});
    Recorder recorder;
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.stateUpdates > 0; }));
    recorder.onQueue([](BluetoothCentral& central) { central.scanForPeripherals(); });
    ASSERT_TRUE(recorder.waitFor([&] { return !recorder.discoveries.empty(); }));
    EXPECT_EQ(recorder.discoveries[0].id, remoteID);
    EXPECT_EQ(recorder.discoveries[0].rssi, -79);
    EXPECT_EQ(recorder.discoveries[0].advertisement.localName, "Siri Remote");
    recorder.onQueue([](BluetoothCentral& central) { central.stopScan(); });

    auto connected = [&] {
        return recorder.onQueue([](BluetoothCentral& central) { return central.retrieveConnectedPeripherals({"180F"}); });
    };
    EXPECT_TRUE(connected().empty());
    bluez.mock("ConnectDevice", {"hci0", "AA:BB:CC:DD:EE:FF"});
    const QString device = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF";
    bluez.setProperty(device, "org.bluez.Device1", "UUIDs",
                      QStringList{"00001812-0000-1000-8000-00805f9b34fb", "0000180f-0000-1000-8000-00805f9b34fb"});
    EXPECT_EQ(connected(), std::vector<base::UUID>{remoteID});
    EXPECT_EQ(recorder.onQueue([](BluetoothCentral& central) { return central.name(remoteID); }), "Siri Remote");
}

// The methods the mock recorded on one object, by name.
std::vector<std::string> callsOn(const std::string& path) {
    auto result = testing::runCommand("/usr/bin/python3 -c \"import dbus; m = dbus.Interface(dbus.SystemBus().get_object('org.bluez', '" +
                                      path + "'), 'org.freedesktop.DBus.Mock'); print(' '.join(str(c[1]) for c in m.GetCalls()))\"");
    std::vector<std::string> names;
    std::istringstream words(result.output);
    for (std::string word; words >> word;) names.push_back(word);
    return names;
}

TEST(BluetoothCentralIntegrationTest, AConnectRequestWaitsOutAnAdapterThatIsOff) {
    testing::PrivateBluez bluez;
    bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
    bluez.mock("AddDevice", {"hci0", "AA:BB:CC:DD:EE:FF", "Siri Remote"});
    bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", false);
    const std::string device = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF";
    Recorder recorder;
    ASSERT_TRUE(recorder.waitFor([&] { return recorder.stateUpdates > 0; }));
    recorder.onQueue([](BluetoothCentral& central) { central.connect(remoteID); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(recorder.eventsSoFar(), std::vector<std::string>{});  // no failure reported
    EXPECT_EQ(std::ranges::count(callsOn(device), "Connect"), 0);
    bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", true);
    EXPECT_TRUE(recorder.waitFor([&] { return std::ranges::count(callsOn(device), "Connect") == 1; }));
}

}  // namespace
}  // namespace platform

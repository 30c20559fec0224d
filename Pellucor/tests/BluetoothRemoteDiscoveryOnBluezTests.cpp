#include <pellucor/BluetoothRemoteDiscoveryService.h>

#include <platform/testing/PrivateBluez.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace pellucor {
namespace {

using keelbase::BluetoothScanObstacle;

// The service over the system's own central, as the program runs it, with its latest snapshot.
class DiscoveryOnBluez {
public:
    DiscoveryOnBluez() {
        platform::testing::ensureApplication();
        service.onSnapshotChanged = [this](const BluetoothRemoteDiscoverySnapshot& snapshot) {
            std::lock_guard lock(mutex_);
            latest_ = snapshot;
        };
        service.startScanning();
    }

    // Whether the latest snapshot comes to meet `wanted` (a hang guard bounds the wait).
    bool reaches(const std::function<bool(const BluetoothRemoteDiscoverySnapshot&)>& wanted) {
        for (int i = 0; i < 600; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (wanted(latest_)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool standsBefore(std::optional<BluetoothScanObstacle> obstacle) {
        return reaches([&](const BluetoothRemoteDiscoverySnapshot& snapshot) {
            return snapshot.obstacle == obstacle && snapshot.isScanning == !obstacle;
        });
    }

private:
    std::mutex mutex_;
    BluetoothRemoteDiscoverySnapshot latest_;

public:
    BluetoothRemoteDiscoveryService service;  // after what its callback writes: it ends first
};

// A pairing step opened before Bluetooth works: the scan says what stands in its way as BlueZ
// starts, its adapter appears powered off and is turned on, logs each obstacle once, and then
// finds the remote without being started again.
TEST(BluetoothRemoteDiscoveryIntegrationTest, TheScanSaysWhatStandsInItsWayAndGoesOnWhenBluetoothComes) {
    platform::testing::PrivateBluez bus(false);
    ::testing::internal::CaptureStdout();
    DiscoveryOnBluez discovery;
    ASSERT_TRUE(discovery.standsBefore(BluetoothScanObstacle::noBluetoothService));
    platform::testing::PrivateBluez bluez;
    ASSERT_TRUE(discovery.standsBefore(BluetoothScanObstacle::noAdapter));
    bluez.mock("AddAdapter", {"hci0", "mirelune-test"});
    bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", false);
    ASSERT_TRUE(discovery.standsBefore(BluetoothScanObstacle::adapterOff));
    bluez.setProperty("/org/bluez/hci0", "org.bluez.Adapter1", "Powered", true);
    ASSERT_TRUE(discovery.standsBefore(std::nullopt));
    bluez.mock("AddDevice", {"hci0", "AA:BB:CC:DD:EE:FF", "Siri Remote"});
    EXPECT_TRUE(discovery.reaches([](const BluetoothRemoteDiscoverySnapshot& snapshot) {
        return snapshot.devices.size() == 1 && snapshot.devices[0].name == "Siri Remote";
    }));
    const std::string log = ::testing::internal::GetCapturedStdout();
    for (const char* line : {"Mirelune: No remote can be found: the Bluetooth service (BlueZ, org.bluez) is not running on the system bus\n",
                             "Mirelune: No remote can be found: the Bluetooth service has no adapter\n",
                             "Mirelune: No remote can be found: the Bluetooth adapter is off\n"}) {
        const auto first = log.find(line);
        EXPECT_NE(first, std::string::npos) << line << log;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << line << log;
    }
}

}  // namespace
}  // namespace pellucor

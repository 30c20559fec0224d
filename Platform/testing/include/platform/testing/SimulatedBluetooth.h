#pragma once

#include <platform/BluetoothCentral.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// A scripted Bluetooth world for the centrals its factory makes: a radio, peripherals with
// service trees and values, and a record of every call the central received. The test drives
// it from its own thread; every delegate call is posted to the central's queue, and
// waitUntilIdle() returns once all of them (and what they set off) have run.
class SimulatedBluetooth {
public:
    struct Peripheral {
        base::UUID id;
        std::optional<std::string> name;
        std::vector<BluetoothGattService> services;  // the full tree, characteristics included
        std::map<std::uint64_t, std::vector<std::uint8_t>> values;  // read results by characteristic handle
        bool reachable = true;                     // a connect request completes at once
        bool connectedToSystem = false;            // listed by retrieveConnectedPeripherals
        std::optional<std::optional<std::string>> connectFailure;  // fail the next connects, with this error
        std::optional<std::string> serviceDiscoveryError;
        std::optional<std::string> characteristicDiscoveryError;
    };

    SimulatedBluetooth();
    ~SimulatedBluetooth();
    SimulatedBluetooth(const SimulatedBluetooth&) = delete;
    SimulatedBluetooth& operator=(const SimulatedBluetooth&) = delete;

    BluetoothCentralFactory factory();

    void setRadioState(BluetoothRadioState state);
    // Runs from the start; without it the radio should read unsupported too.
    void setBluetoothServiceRunning(bool runs);
    void addPeripheral(Peripheral peripheral);
    void setName(const base::UUID& id, std::optional<std::string> name);
    // Reported only while a scan runs.
    void advertise(const base::UUID& id, BluetoothAdvertisement advertisement, int rssi);
    // Pending connect requests complete once reachable.
    void setReachable(const base::UUID& id, bool reachable);
    // The link drops, as when the remote goes out of range.
    void dropConnection(const base::UUID& id, std::optional<std::string> error = std::nullopt);
    // A notification or any raw value callback.
    void deliverValue(const base::UUID& id, std::uint64_t characteristicHandle, std::optional<std::vector<std::uint8_t>> value,
                      std::optional<std::string> error = std::nullopt);

    // Calls as text, in order: "retrieveConnected 180F", "scan", "stopScan", "connect <id>",
    // "cancel <id>", "discoverServices 180F 1812", "discoverCharacteristics 180F: 2A19 2A1A",
    // "read 2A19", "subscribe 2A19", "write 2A4D AF withResponse".
    std::vector<std::string> calls() const;
    void clearCalls();
    bool isScanning() const;
    std::size_t centralCount() const;

    void waitUntilIdle() const;

    struct World;

private:
    std::shared_ptr<World> world_;
};

}  // namespace platform::testing

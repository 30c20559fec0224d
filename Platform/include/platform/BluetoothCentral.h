#pragma once

#include <platform/SerialQueue.h>

#include <base/UUID.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The radio as the central sees it; the numbers are the ones the owner reports.
enum class BluetoothRadioState : int { unknown = 0, resetting = 1, unsupported = 2, unauthorized = 3, poweredOff = 4, poweredOn = 5 };

enum class BluetoothPeripheralState : int { disconnected = 0, connecting = 1, connected = 2, disconnecting = 3 };

enum class BluetoothWriteType : int { withResponse = 0, withoutResponse = 1 };

// Property bits of a characteristic.
namespace BluetoothCharacteristicProperty {
inline constexpr std::uint8_t read = 0x02;
inline constexpr std::uint8_t writeWithoutResponse = 0x04;
inline constexpr std::uint8_t write = 0x08;
inline constexpr std::uint8_t notify = 0x10;
inline constexpr std::uint8_t indicate = 0x20;
}  // namespace BluetoothCharacteristicProperty

// UUIDs are written in upper case; SIG-assigned ones in their short form ("180F").
struct BluetoothCharacteristic {
    std::uint64_t handle = 0;  // identifies this characteristic object for the central's lifetime
    std::string uuid;
    std::uint8_t properties = 0;
    friend bool operator==(const BluetoothCharacteristic&, const BluetoothCharacteristic&) = default;
};

struct BluetoothGattService {
    std::uint64_t handle = 0;
    std::string uuid;
    std::vector<BluetoothCharacteristic> characteristics;  // those discovered so far
    friend bool operator==(const BluetoothGattService&, const BluetoothGattService&) = default;
};

struct BluetoothAdvertisement {
    std::optional<std::string> localName;
    std::vector<std::string> serviceUUIDs;
    friend bool operator==(const BluetoothAdvertisement&, const BluetoothAdvertisement&) = default;
};

// What the central reports; every call arrives on the owner's queue. Errors are readable texts.
class BluetoothCentralDelegate {
public:
    virtual void centralDidUpdateState() = 0;
    virtual void didDiscover(const base::UUID& peripheral, const BluetoothAdvertisement& advertisement, int rssi) = 0;
    virtual void didConnect(const base::UUID& peripheral) = 0;
    virtual void didFailToConnect(const base::UUID& peripheral, const std::optional<std::string>& error) = 0;
    virtual void didDisconnect(const base::UUID& peripheral, const std::optional<std::string>& error) = 0;
    virtual void didDiscoverServices(const base::UUID& peripheral, const std::optional<std::string>& error) = 0;
    virtual void didDiscoverCharacteristics(const base::UUID& peripheral, const BluetoothGattService& service,
                                            const std::optional<std::string>& error) = 0;
    // A read result or a notification; no value when the platform gave none.
    virtual void didUpdateValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic,
                                const std::optional<std::vector<std::uint8_t>>& value, const std::optional<std::string>& error) = 0;

protected:
    ~BluetoothCentralDelegate() = default;
};

// A Bluetooth Low Energy central. Used only on the owner's queue, and destroyed there; the
// radio state first arrives through centralDidUpdateState(). Peripherals are named by a
// stable identifier.
class BluetoothCentral {
public:
    virtual ~BluetoothCentral() = default;

    virtual BluetoothRadioState state() const = 0;
    // Whether the system's Bluetooth service runs: an unsupported radio is either no service or
    // a service without an adapter.
    virtual bool hasBluetoothService() const = 0;
    // Peripherals the system has connected that offer one of the services.
    virtual std::vector<base::UUID> retrieveConnectedPeripherals(const std::vector<std::string>& serviceUUIDs) = 0;
    // No service filter, each peripheral reported once.
    virtual void scanForPeripherals() = 0;
    virtual void stopScan() = 0;
    // Does not expire: the connection or its failure is reported whenever the peripheral is reachable.
    virtual void connect(const base::UUID& peripheral) = 0;
    virtual void cancelConnection(const base::UUID& peripheral) = 0;

    virtual std::optional<std::string> name(const base::UUID& peripheral) const = 0;
    virtual BluetoothPeripheralState peripheralState(const base::UUID& peripheral) const = 0;

    virtual void discoverServices(const base::UUID& peripheral, const std::vector<std::string>& serviceUUIDs) = 0;
    // The services discovered so far; none before the first discovery.
    virtual std::optional<std::vector<BluetoothGattService>> services(const base::UUID& peripheral) const = 0;
    virtual void discoverCharacteristics(const base::UUID& peripheral, const BluetoothGattService& service,
                                         const std::vector<std::string>& characteristicUUIDs) = 0;
    virtual void readValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic) = 0;
    virtual void setNotifyValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic, bool enabled) = 0;
    virtual void writeValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic,
                            const std::vector<std::uint8_t>& value, BluetoothWriteType type) = 0;
};

// Makes a central that reports to `delegate` on `queue`; called on that queue.
using BluetoothCentralFactory =
    std::function<std::unique_ptr<BluetoothCentral>(BluetoothCentralDelegate& delegate, QueueHandle queue)>;

// The system's own: QtBluetooth over BlueZ, with BlueZ's object manager read over D-Bus. The
// identifier of a peripheral is "00000000-0000-0000-0000-" followed by its address's 12 digits.
BluetoothCentralFactory systemBluetoothCentralFactory();

// The Bluetooth address ("AA:BB:CC:DD:EE:FF") a peripheral identifier of the system's central
// stands for; none for an identifier of another form.
std::optional<std::string> bluetoothAddress(const base::UUID& peripheral);

}  // namespace platform

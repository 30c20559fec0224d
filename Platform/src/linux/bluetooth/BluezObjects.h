#pragma once

#include <platform/BluetoothCentral.h>

#include <string>
#include <vector>

namespace platform::bluez {

// BlueZ's objects on the system bus, read through its object manager.
struct Snapshot {
    BluetoothRadioState radio = BluetoothRadioState::unknown;
    bool hasService = false;  // BlueZ owns its name on the system bus
    struct Device {
        std::string address;  // "AA:BB:CC:DD:EE:FF"
        std::string name;
        bool connected = false;
        std::vector<std::string> uuids;  // as BlueZ writes them: lower case, 128-bit
    };
    std::vector<Device> devices;
};

// Blocks for one D-Bus round trip; no BlueZ or no adapter reads as unsupported.
Snapshot read();

// "00000000-0000-0000-0000-" and the address's 12 hexadecimal digits; back through
// platform::bluetoothAddress.
base::UUID peripheralID(const std::string& address);

// "180F" -> "0000180f-0000-1000-8000-00805f9b34fb"; 128-bit forms in lower case.
std::string fullUUID(const std::string& uuid);

}  // namespace platform::bluez

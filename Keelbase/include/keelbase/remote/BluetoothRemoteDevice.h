#pragma once

#include <base/Date.h>
#include <base/UUID.h>

#include <string>
#include <vector>

namespace keelbase {

// One remote seen by the Bluetooth scan. `id` is the peripheral's identifier and the record's
// identity in lists; `state` is a readable name of its connection state.
struct BluetoothRemoteDevice {
    base::UUID id;
    std::string name;
    int rssi = 0;  // dBm, of the last sighting
    std::string state;
    std::vector<std::string> serviceUUIDs;
    base::Date lastSeen;

    friend bool operator==(const BluetoothRemoteDevice&, const BluetoothRemoteDevice&) = default;
};

}  // namespace keelbase

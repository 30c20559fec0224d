#pragma once

#include <keelbase/remote/BluetoothRemoteDevice.h>
#include <keelbase/remote/BluetoothScanObstacle.h>

#include <base/UUID.h>

#include <optional>
#include <string>
#include <vector>

namespace pellucor {

// The Bluetooth discovery's state for display; devices strongest signal first.
struct BluetoothRemoteDiscoverySnapshot {
    std::string status;
    bool isScanning = false;
    std::vector<keelbase::BluetoothRemoteDevice> devices;
    std::optional<base::UUID> connectedDeviceID;
    std::optional<keelbase::BluetoothScanObstacle> obstacle;  // why no scan runs while the service wants one

    friend bool operator==(const BluetoothRemoteDiscoverySnapshot&, const BluetoothRemoteDiscoverySnapshot&) = default;
};

}  // namespace pellucor

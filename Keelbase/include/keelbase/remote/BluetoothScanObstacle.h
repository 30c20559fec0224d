#pragma once

namespace keelbase {

// Why the Bluetooth scan cannot look for remotes at the moment; it starts by itself once the
// obstacle goes.
enum class BluetoothScanObstacle { noBluetoothService, noAdapter, adapterOff, notAuthorized };

}  // namespace keelbase

#include <padquillsettings/testing/FakePadquillSettingsModel.h>

namespace padquillsettings::testing {

std::optional<keelbase::RemoteDeviceInfo> FakePadquillSettingsModel::connectedDevice() const {
    return read("connectedDevice", values_.connectedDevice);
}
bool FakePadquillSettingsModel::isBluetoothProfileInstalled() const {
    return read("isBluetoothProfileInstalled", values_.isBluetoothProfileInstalled);
}
bool FakePadquillSettingsModel::isAudioDriverInstalled() const { return read("isAudioDriverInstalled", values_.isAudioDriverInstalled); }
std::unordered_set<keelbase::RemoteCommand> FakePadquillSettingsModel::activePressedButtons() const {
    return read("activePressedButtons", values_.activePressedButtons);
}
std::vector<keelbase::SiriRemoteTouchPoint> FakePadquillSettingsModel::activeTouches() const {
    return read("activeTouches", values_.activeTouches);
}
std::vector<keelbase::TranscriptionPrompt> FakePadquillSettingsModel::transcriptionPrompts() const {
    return read("transcriptionPrompts", values_.transcriptionPrompts);
}
std::vector<keelbase::BluetoothRemoteDevice> FakePadquillSettingsModel::bluetoothDevices() const {
    return read("bluetoothDevices", values_.bluetoothDevices);
}
std::optional<base::UUID> FakePadquillSettingsModel::connectedBluetoothDeviceID() const {
    return read("connectedBluetoothDeviceID", values_.connectedBluetoothDeviceID);
}
bool FakePadquillSettingsModel::isBluetoothScanning() const { return read("isBluetoothScanning", values_.isBluetoothScanning); }
void FakePadquillSettingsModel::startBluetoothScan() { called("startBluetoothScan"); }
void FakePadquillSettingsModel::stopBluetoothScan() { called("stopBluetoothScan"); }
void FakePadquillSettingsModel::connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice&) { called("connectToBluetoothDevice"); }
void FakePadquillSettingsModel::disconnectBluetoothDevice() { called("disconnectBluetoothDevice"); }

}  // namespace padquillsettings::testing

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/settings/AutomationInstaller.h>

#include <mirelunestorage/StorageKeys.h>

#include <algorithm>

namespace mirelunefeature {

std::vector<keelbase::TranscriptionPrompt> MireluneDashboardModel::transcriptionPrompts() const { return sonatraSettings().prompts; }

// The remote is connected when the system lists it as an input device or when the program's
// own Bluetooth link to it is up (BlueZ connects a remote over LE without an input device when
// its HID-over-GATT service is off), so every view sees one connection.
std::optional<keelbase::RemoteDeviceInfo> MireluneDashboardModel::connectedDevice() const {
    if (!hidDevices().empty()) return keelbase::RemoteDeviceInfo{hidDevices().front().name, siriRemoteBatteryLevel()};
    // The scan lists a remote before it connects to it.
    const auto id = connectedBluetoothDeviceID();
    const auto devices = bluetoothDevices();
    const auto found = id ? std::ranges::find(devices, *id, &keelbase::BluetoothRemoteDevice::id) : devices.end();
    if (found == devices.end()) return std::nullopt;
    return keelbase::RemoteDeviceInfo{found->name, siriRemoteBatteryLevel()};
}

bool MireluneDashboardModel::isSiriRemoteConnected() const { return connectedDevice().has_value(); }

std::optional<keyvarn::ShortcutKey> MireluneDashboardModel::tappelinToggleShortcut() const {
    return bridge::decodedToggleShortcut(mirelunestorage::StorageKeys.tappelinToggleShortcut.read(defaults_));
}

bool MireluneDashboardModel::isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method) const {
    return bridge::isAIAutomationMethodConfigured(method, sonatraSettings());
}

}  // namespace mirelunefeature

#pragma once

#include <prefalda/SetupAssistantBadgeModel.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/remote/BluetoothRemoteDevice.h>
#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <base/UUID.h>

#include <optional>
#include <unordered_set>
#include <vector>

namespace padquillsettings {

// What the bindings page asks of the program's dashboard model, after the setup facts. A plain
// interface: the one dashboard model implements it beside many others. The read members are
// announced through changes(); the four Bluetooth calls return at once and their results arrive
// through the reads. Main thread.
class PadquillSettingsModelProtocol : public prefalda::SetupAssistantBadgeModel {
public:
    // The remote buttons held now.
    virtual std::unordered_set<keelbase::RemoteCommand> activePressedButtons() const = 0;
    // The fingers on the remote's touch surface now.
    virtual std::vector<keelbase::SiriRemoteTouchPoint> activeTouches() const = 0;
    virtual std::vector<keelbase::TranscriptionPrompt> transcriptionPrompts() const = 0;
    virtual std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices() const = 0;
    virtual std::optional<base::UUID> connectedBluetoothDeviceID() const = 0;
    virtual bool isBluetoothScanning() const = 0;
    virtual void startBluetoothScan() = 0;
    virtual void stopBluetoothScan() = 0;
    virtual void connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) = 0;
    virtual void disconnectBluetoothDevice() = 0;
};

}  // namespace padquillsettings

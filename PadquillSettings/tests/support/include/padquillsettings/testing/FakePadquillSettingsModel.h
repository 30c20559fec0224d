#pragma once

#include <padquillsettings/PadquillSettingsModelProtocol.h>

#include <platform/ui/testing/ScriptedModel.h>

#include <string>
#include <vector>

namespace padquillsettings::testing {

struct FakePadquillSettingsModelValues {
    std::optional<keelbase::RemoteDeviceInfo> connectedDevice;
    bool isBluetoothProfileInstalled = false;
    bool isAudioDriverInstalled = false;
    std::unordered_set<keelbase::RemoteCommand> activePressedButtons;
    std::vector<keelbase::SiriRemoteTouchPoint> activeTouches;
    std::vector<keelbase::TranscriptionPrompt> transcriptionPrompts;
    std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices;
    std::optional<base::UUID> connectedBluetoothDeviceID;
    bool isBluetoothScanning = false;
};

// A dashboard model whose every member answers from a scripted value, every call logged (see
// ScriptedModel). The Bluetooth calls change nothing. Main thread.
class FakePadquillSettingsModel final : public PadquillSettingsModelProtocol,
                                        public platform::ui::testing::ScriptedModel<FakePadquillSettingsModelValues> {
public:
    using Values = FakePadquillSettingsModelValues;

    std::optional<keelbase::RemoteDeviceInfo> connectedDevice() const override;
    bool isBluetoothProfileInstalled() const override;
    bool isAudioDriverInstalled() const override;
    platform::ui::Notifier& changes() override { return changes_; }

    std::unordered_set<keelbase::RemoteCommand> activePressedButtons() const override;
    std::vector<keelbase::SiriRemoteTouchPoint> activeTouches() const override;
    std::vector<keelbase::TranscriptionPrompt> transcriptionPrompts() const override;
    std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices() const override;
    std::optional<base::UUID> connectedBluetoothDeviceID() const override;
    bool isBluetoothScanning() const override;
    void startBluetoothScan() override;
    void stopBluetoothScan() override;
    void connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) override;
    void disconnectBluetoothDevice() override;
};

}  // namespace padquillsettings::testing

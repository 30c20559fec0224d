#pragma once

#include <padquillsettings/PadquillSettingsModelProtocol.h>

#include <platform/ui/Notifier.h>

#include <string>
#include <vector>

namespace padquillsettings::testing {

// A dashboard model whose every member answers from a scripted value. script() changes the values
// and notifies, as the real model does after a change; every call, reads included, is logged by
// its member name. The Bluetooth calls change nothing. Main thread.
class FakePadquillSettingsModel final : public PadquillSettingsModelProtocol {
public:
    struct Values {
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

    // Changes the scripted values, then notifies.
    template <class Change>
    void script(Change&& change) {
        change(values_);
        changes_.notify();
    }
    const Values& values() const { return values_; }

    // The members called, in order; the calls other than reads with `writesOnly`.
    std::vector<std::string> calls(bool writesOnly = false) const;
    void clearCalls() { calls_.clear(); }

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

private:
    struct Call {
        std::string member;
        bool isRead;
    };
    template <class T>
    T read(const char* member, const T& value) const {
        calls_.push_back({member, true});
        return value;
    }
    void called(const char* member) { calls_.push_back({member, false}); }

    Values values_;
    mutable std::vector<Call> calls_;
    platform::ui::Notifier changes_;
};

}  // namespace padquillsettings::testing

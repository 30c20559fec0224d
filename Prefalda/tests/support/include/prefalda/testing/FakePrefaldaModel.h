#pragma once

#include <prefalda/PrefaldaModelProtocol.h>

#include <platform/ui/Notifier.h>

#include <base/Error.h>

#include <optional>
#include <string>
#include <vector>

namespace prefalda::testing {

// A dashboard model whose every member answers from a scripted value. script() changes a value
// and notifies, as the real model does after a change; every call, reads included, is logged
// by its member name. An installer with a scripted failure throws it. Main thread.
class FakePrefaldaModel final : public PrefaldaModelProtocol {
public:
    // The capture diagnostics are scripted field by field, as values.isAudioCapturing.
    struct Values : CaptureDiagnostics {
        std::optional<keelbase::RemoteDeviceInfo> connectedDevice;
        bool isBluetoothProfileInstalled = false;
        bool isAudioDriverInstalled = false;
        std::string overlayStyle = "siri";
        bool voiceOperationHistoryEnabled = true;
        std::int64_t voiceOperationHistoryEntriesTotalCount = 0;
        bool isPacketLoggerHelperInstalled = false;
        std::optional<std::string> installBluetoothProfileFailure;
        std::optional<std::string> installAudioDriverFailure;
        std::optional<std::string> installPacketLoggerHelperFailure;
        // The installers wait for releaseInstalls(), then fail as scripted at that moment.
        bool installsWait = false;
        PermissionStatus microphonePermissionStatus = PermissionStatus::granted;
        std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices;
        std::optional<base::UUID> connectedBluetoothDeviceID;
        std::optional<keelbase::BluetoothScanObstacle> bluetoothScanObstacle;
        std::optional<std::string> packetLoggerRemoteAddress;
        std::unordered_set<keelbase::RemoteCommand> activePressedButtons;
        std::vector<keelbase::SiriRemoteTouchPoint> activeTouches;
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
    // Lets every waiting installer finish.
    void releaseInstalls() { installGate_.notify(); }

    std::optional<keelbase::RemoteDeviceInfo> connectedDevice() const override;
    bool isBluetoothProfileInstalled() const override;
    bool isAudioDriverInstalled() const override;
    platform::ui::Notifier& changes() override { return changes_; }

    std::string overlayStyle() const override;
    void setOverlayStyle(const std::string& style) override;
    void checkForUpdates() override;
    bool voiceOperationHistoryEnabled() const override;
    void setVoiceOperationHistoryEnabled(bool enabled) override;
    std::int64_t voiceOperationHistoryEntriesTotalCount() const override;
    void refreshVoiceOperationHistoryEntries() override;
    void clearAllVoiceOperationHistory() override;
    bool isPacketLoggerHelperInstalled() const override;
    QCoro::Task<void> installBluetoothProfile() override;
    QCoro::Task<void> installAudioDriver() override;
    QCoro::Task<void> installPacketLoggerHelper() override;
    void startPacketLoggerCapture() override;
    PermissionStatus microphonePermissionStatus() const override;
    QCoro::Task<void> requestMicrophonePermission() override;
    std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices() const override;
    std::optional<keelbase::BluetoothScanObstacle> bluetoothScanObstacle() const override;
    std::optional<base::UUID> connectedBluetoothDeviceID() const override;
    std::optional<std::string> packetLoggerRemoteAddress() const override;
    void startBluetoothScan() override;
    void stopBluetoothScan() override;
    void connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) override;
    void disconnectBluetoothDevice() override;
    std::unordered_set<keelbase::RemoteCommand> activePressedButtons() const override;
    std::vector<keelbase::SiriRemoteTouchPoint> activeTouches() const override;
    CaptureDiagnostics captureDiagnostics() const override;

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
    QCoro::Task<void> install(const char* member, std::optional<std::string> Values::*failure);

    Values values_;
    mutable std::vector<Call> calls_;
    platform::ui::Notifier changes_;
    platform::ui::Notifier installGate_;
};

}  // namespace prefalda::testing

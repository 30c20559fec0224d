#pragma once

#include <prefalda/PrefaldaModelProtocol.h>

#include <platform/ui/testing/ScriptedModel.h>

#include <base/Error.h>

#include <optional>
#include <string>
#include <vector>

namespace prefalda::testing {

// The capture diagnostics are scripted field by field, as values.isAudioCapturing.
struct FakePrefaldaModelValues : CaptureDiagnostics {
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

// A dashboard model whose every member answers from a scripted value, every call logged (see
// ScriptedModel). An installer with a scripted failure throws it. Main thread.
class FakePrefaldaModel final : public PrefaldaModelProtocol, public platform::ui::testing::ScriptedModel<FakePrefaldaModelValues> {
public:
    using Values = FakePrefaldaModelValues;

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
    QCoro::Task<void> install(const char* member, std::optional<std::string> Values::*failure);

    platform::ui::Notifier installGate_;
};

}  // namespace prefalda::testing

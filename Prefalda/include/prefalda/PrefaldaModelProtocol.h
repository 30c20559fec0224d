#pragma once

#include <prefalda/CaptureDiagnostics.h>
#include <prefalda/PermissionStatus.h>
#include <prefalda/SetupAssistantBadgeModel.h>

#include <keelbase/remote/BluetoothRemoteDevice.h>
#include <keelbase/remote/BluetoothScanObstacle.h>
#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace prefalda {

// What the setup assistant and the General page ask of the program's dashboard model, in this
// order. Main thread; members that start work return at once and their results arrive through
// the observable members, announced by changes(). isPacketLoggerHelperInstalled and
// microphonePermissionStatus are read afresh from the system and announce nothing.
class PrefaldaModelProtocol : public SetupAssistantBadgeModel {
public:
    virtual std::string overlayStyle() const = 0;
    virtual void setOverlayStyle(const std::string& style) = 0;
    // Posts "Mirelune.CheckForUpdates" for the updater; returns at once.
    virtual void checkForUpdates() = 0;
    virtual bool voiceOperationHistoryEnabled() const = 0;
    virtual void setVoiceOperationHistoryEnabled(bool enabled) = 0;
    virtual std::int64_t voiceOperationHistoryEntriesTotalCount() const = 0;
    virtual void refreshVoiceOperationHistoryEntries() = 0;
    virtual void clearAllVoiceOperationHistory() = 0;
    virtual bool isPacketLoggerHelperInstalled() const = 0;
    // The installers throw base::Error, whose text is what the user is shown.
    virtual QCoro::Task<void> installBluetoothProfile() = 0;
    virtual QCoro::Task<void> installAudioDriver() = 0;
    virtual QCoro::Task<void> installPacketLoggerHelper() = 0;
    virtual void startPacketLoggerCapture() = 0;
    virtual PermissionStatus microphonePermissionStatus() const = 0;
    virtual QCoro::Task<void> requestMicrophonePermission() = 0;
    virtual std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices() const = 0;
    virtual std::optional<base::UUID> connectedBluetoothDeviceID() const = 0;
    // Why the scan cannot look for remotes now; none while it looks.
    virtual std::optional<keelbase::BluetoothScanObstacle> bluetoothScanObstacle() const = 0;
    virtual std::optional<std::string> packetLoggerRemoteAddress() const = 0;
    virtual void startBluetoothScan() = 0;
    virtual void stopBluetoothScan() = 0;
    virtual void connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) = 0;
    virtual void disconnectBluetoothDevice() = 0;
    virtual std::unordered_set<keelbase::RemoteCommand> activePressedButtons() const = 0;
    virtual std::vector<keelbase::SiriRemoteTouchPoint> activeTouches() const = 0;
    // Members 23 to 38, the capture diagnostics, in one read; each of them is also answered on
    // its own, from this value.
    virtual CaptureDiagnostics captureDiagnostics() const = 0;
    PREFALDA_CAPTURE_DIAGNOSTICS(PREFALDA_CAPTURE_DIAGNOSTICS_READER)
};

}  // namespace prefalda

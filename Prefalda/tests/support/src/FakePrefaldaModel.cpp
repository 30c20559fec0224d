/*
 * Answers the model's getters from the fields of values_ and reports commands by name through
 * called, before they have any other effect. Setters write back to values_, so a later getter sees
 * the new value, and the two history commands that write also signal changes_. The three
 * installers share one coroutine that can wait on installGate_ and can fail with a scripted
 * message.
 */
#include <prefalda/testing/FakePrefaldaModel.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>

#include <base/NotificationCenter.h>

#include <QCoroSignal>

namespace prefalda::testing {

std::optional<keelbase::RemoteDeviceInfo> FakePrefaldaModel::connectedDevice() const { return read("connectedDevice", values_.connectedDevice); }
bool FakePrefaldaModel::isBluetoothProfileInstalled() const { return read("isBluetoothProfileInstalled", values_.isBluetoothProfileInstalled); }
bool FakePrefaldaModel::isAudioDriverInstalled() const { return read("isAudioDriverInstalled", values_.isAudioDriverInstalled); }
std::string FakePrefaldaModel::overlayStyle() const { return read("overlayStyle", values_.overlayStyle); }

void FakePrefaldaModel::setOverlayStyle(const std::string& style) {
    called("setOverlayStyle");
    values_.overlayStyle = style;
}

void FakePrefaldaModel::checkForUpdates() {
    called("checkForUpdates");
    // Posts on the process-wide default centre, so an observer registered there reacts although
    // this class checks nothing itself.
    base::NotificationCenter::defaultCenter().post(keelbase::UpdateNotificationName::mireluneCheckForUpdates);
}

bool FakePrefaldaModel::voiceOperationHistoryEnabled() const { return read("voiceOperationHistoryEnabled", values_.voiceOperationHistoryEnabled); }

void FakePrefaldaModel::setVoiceOperationHistoryEnabled(bool enabled) {
    called("setVoiceOperationHistoryEnabled");
    values_.voiceOperationHistoryEnabled = enabled;
    changes_.notify();
}

std::int64_t FakePrefaldaModel::voiceOperationHistoryEntriesTotalCount() const {
    return read("voiceOperationHistoryEntriesTotalCount", values_.voiceOperationHistoryEntriesTotalCount);
}
void FakePrefaldaModel::refreshVoiceOperationHistoryEntries() { called("refreshVoiceOperationHistoryEntries"); }

void FakePrefaldaModel::clearAllVoiceOperationHistory() {
    called("clearAllVoiceOperationHistory");
    values_.voiceOperationHistoryEntriesTotalCount = 0;
    changes_.notify();
}

bool FakePrefaldaModel::isPacketLoggerHelperInstalled() const {
    return read("isPacketLoggerHelperInstalled", values_.isPacketLoggerHelperInstalled);
}

// The failure argument picks which field of Values scripts the outcome. QCoro tasks start eagerly,
// so called runs before the installer returns its task, even if nobody awaits it yet.
QCoro::Task<void> FakePrefaldaModel::install(const char* member, std::optional<std::string> Values::*failure) {
    called(member);
    // Suspends until installGate_ emits changed. An emission before this point is not remembered,
    // so the gate must be signalled after the install has started.
    if (values_.installsWait) co_await qCoro(&installGate_, &platform::ui::Notifier::changed);
    // Read after the wait, so a failure set while the install is suspended still counts. The test
    // is for presence, not content: an empty string also throws, while nullopt completes normally
    // and leaves the installed flags as they were.
    if (values_.*failure) throw base::Error(*(values_.*failure));
}

QCoro::Task<void> FakePrefaldaModel::installBluetoothProfile() {
    return install("installBluetoothProfile", &Values::installBluetoothProfileFailure);
}
QCoro::Task<void> FakePrefaldaModel::installAudioDriver() { return install("installAudioDriver", &Values::installAudioDriverFailure); }
QCoro::Task<void> FakePrefaldaModel::installPacketLoggerHelper() {
    return install("installPacketLoggerHelper", &Values::installPacketLoggerHelperFailure);
}
void FakePrefaldaModel::startPacketLoggerCapture() { called("startPacketLoggerCapture"); }
PermissionStatus FakePrefaldaModel::microphonePermissionStatus() const {
    return read("microphonePermissionStatus", values_.microphonePermissionStatus);
}

QCoro::Task<void> FakePrefaldaModel::requestMicrophonePermission() {
    called("requestMicrophonePermission");
    // Makes this a coroutine that finishes at once; microphonePermissionStatus keeps its scripted
    // value.
    co_return;
}

std::vector<keelbase::BluetoothRemoteDevice> FakePrefaldaModel::bluetoothDevices() const { return read("bluetoothDevices", values_.bluetoothDevices); }
std::optional<keelbase::BluetoothScanObstacle> FakePrefaldaModel::bluetoothScanObstacle() const {
    return read("bluetoothScanObstacle", values_.bluetoothScanObstacle);
}
std::optional<base::UUID> FakePrefaldaModel::connectedBluetoothDeviceID() const {
    return read("connectedBluetoothDeviceID", values_.connectedBluetoothDeviceID);
}
std::optional<std::string> FakePrefaldaModel::packetLoggerRemoteAddress() const {
    return read("packetLoggerRemoteAddress", values_.packetLoggerRemoteAddress);
}
void FakePrefaldaModel::startBluetoothScan() { called("startBluetoothScan"); }
void FakePrefaldaModel::stopBluetoothScan() { called("stopBluetoothScan"); }
// The device is ignored and connectedBluetoothDeviceID stays as scripted, so a connection has to
// be set in values_.
void FakePrefaldaModel::connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice&) { called("connectToBluetoothDevice"); }
void FakePrefaldaModel::disconnectBluetoothDevice() { called("disconnectBluetoothDevice"); }
std::unordered_set<keelbase::RemoteCommand> FakePrefaldaModel::activePressedButtons() const {
    return read("activePressedButtons", values_.activePressedButtons);
}
std::vector<keelbase::SiriRemoteTouchPoint> FakePrefaldaModel::activeTouches() const { return read("activeTouches", values_.activeTouches); }
CaptureDiagnostics FakePrefaldaModel::captureDiagnostics() const {
    // Narrows values_ to its CaptureDiagnostics part, so read gets that type and not the whole of
    // Values.
    return read("captureDiagnostics", static_cast<const CaptureDiagnostics&>(values_));
}

}  // namespace prefalda::testing

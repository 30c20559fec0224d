#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/settings/AutomationInstaller.h>
#include <mirelunefeature/settings/LoggingProfileCheck.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <mirelunestorage/StorageKeys.h>
#include <pellucor/PacketLoggerCaptureService.h>
#include <prefalda/MirelunePermissionGuidance.h>
#include <sondrift/AudioDriverInstaller.h>

#include <base/Error.h>
#include <base/NotificationCenter.h>
#include <base/Resources.h>
#include <platform/MicrophoneSource.h>
#include <platform/Scheduler.h>
#include <platform/Workspace.h>

#include <QPointer>
#include <QUrl>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace mirelunefeature {

namespace {

constexpr double bluetoothProfileAnswerLifetime = 2.0;

std::string loginName() {
    if (const passwd* entry = getpwuid(geteuid())) return entry->pw_name;
    return {};
}

}  // namespace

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

bool MireluneDashboardModel::isBluetoothProfileInstalled() const {
    const bool stale = !bluetoothProfileCheckedAt_ || (scheduler_.uptime() - *bluetoothProfileCheckedAt_).count() > bluetoothProfileAnswerLifetime;
    if (stale && !isCheckingBluetoothProfile_) {
        // A read from the pages' polling starts the next check on the next turn of the event loop,
        // so that a read never announces a change itself, even where nothing is there to ask; the
        // answer arrives through changed().
        auto* model = const_cast<MireluneDashboardModel*>(this);
        QMetaObject::invokeMethod(
            model,
            [self = QPointer<MireluneDashboardModel>(model)] {
                [](QPointer<MireluneDashboardModel> checked) -> QCoro::Task<void> {
                    if (checked) co_await checked->refreshBluetoothProfileInstalled();
                }(self);
            },
            Qt::QueuedConnection);
    }
    return bluetoothProfileInstalled();
}

QCoro::Task<void> MireluneDashboardModel::refreshBluetoothProfileInstalled() {
    if (isCheckingBluetoothProfile_) co_return;
    isCheckingBluetoothProfile_ = true;
    QPointer<MireluneDashboardModel> self(this);
    bridge::LoggingProfileProbe probe{environment_.managedPreferencesRoot, loginName(), environment_.packetLoggerSystem.helperInstallPath(),
                                      environment_.profilesToolPath};
    auto check = bridge::checkLoggingProfile(std::move(probe));
    const bool installed = co_await std::move(check);
    if (!self) co_return;
    isCheckingBluetoothProfile_ = false;
    bluetoothProfileCheckedAt_ = scheduler_.uptime();
    set_bluetoothProfileInstalled(installed);
}

QCoro::Task<void> MireluneDashboardModel::installBluetoothProfile() {
    const auto profile = base::Resources::path("MireluneFeature", "Bluetooth_macOS.mobileconfig");
    if (!profile) throw base::Error("Mirelune", 404, "Bluetooth_macOS.mobileconfig not found in the application bundle.");
    environment_.workspace->open(QUrl::fromLocalFile(QString::fromStdString(profile->string())).toString().toStdString());
    co_await refreshBluetoothProfileInstalled();
}

bool MireluneDashboardModel::isAudioDriverInstalled() const {
    return sondrift::AudioDriverInstaller(environment_.audioPluginInstallRoot).isInstalled();
}

QCoro::Task<void> MireluneDashboardModel::installAudioDriver() {
    const sondrift::AudioDriverInstaller installer(environment_.audioPluginInstallRoot);
    co_await installer.install();
}

bool MireluneDashboardModel::isPacketLoggerHelperInstalled() const {
    return pellucor::PacketLoggerCaptureService::isPrivilegedHelperInstalled(environment_.packetLoggerSystem) &&
           pellucor::PacketLoggerCaptureService::isRuntimeInstalled(environment_.packetLoggerSystem);
}

QCoro::Task<void> MireluneDashboardModel::installPacketLoggerHelper() {
    pellucor::PacketLoggerCaptureService::installPrivilegedHelper(environment_.packetLoggerSystem);
    packetLoggerCaptureService().startCapture();
    co_return;
}

prefalda::PermissionStatus MireluneDashboardModel::microphonePermissionStatus() const {
    return prefalda::permissionStatus(environment_.microphoneSource->authorizationStatus());
}

QCoro::Task<void> MireluneDashboardModel::requestMicrophonePermission() {
    auto request = prefalda::MirelunePermissionGuidance::requestMicrophone();
    co_await std::move(request);
}

void MireluneDashboardModel::checkForUpdates() { base::NotificationCenter::defaultCenter().post(keelbase::UpdateNotificationName::mireluneCheckForUpdates); }

std::optional<keyvarn::ShortcutKey> MireluneDashboardModel::tappelinToggleShortcut() const {
    return bridge::decodedToggleShortcut(mirelunestorage::StorageKeys.tappelinToggleShortcut.read(defaults_));
}

bool MireluneDashboardModel::isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method) const {
    return bridge::isAIAutomationMethodConfigured(method, sonatraSettings());
}

}  // namespace mirelunefeature

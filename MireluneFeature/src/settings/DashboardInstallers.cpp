/*
 * Answers the settings pages' questions about their add-ons and starts the installs. Only the
 * Bluetooth profile's answer is cached: a read returns the stored value at once and, when that has
 * aged, queues a check whose result arrives later as a property change. The audio driver, packet
 * logger and microphone answers are worked out afresh on each read.
 */
#include "settings/DashboardInstallers.h"

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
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

#include <utility>

namespace mirelunefeature {

namespace {

// Compared with the count of a platform::Duration. The test is strictly greater, so an answer aged
// exactly 2.0 still counts as fresh.
constexpr double bluetoothProfileAnswerLifetime = 2.0;

}  // namespace

#define MIRELUNE_INSTALLERS_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardInstallers, kind, type, name)
// The same property list makes the accessors and fields in the header and the setters here, so the
// three stay in step.
MIRELUNE_INSTALLERS_PROPERTIES(MIRELUNE_INSTALLERS_SETTER)
#undef MIRELUNE_INSTALLERS_SETTER

DashboardInstallers::DashboardInstallers(Seams seams) : seams_(std::move(seams)) {}

bool DashboardInstallers::isBluetoothProfileInstalled() const {
    // With no answer yet the first test is true and the empty optional is not dereferenced. An
    // answer taken at uptime 10.0 is fresh at 11.5 (age 1.5) and stale at 12.5 (age 2.5).
    const bool stale =
        !bluetoothProfileCheckedAt_ || (seams_.scheduler->uptime() - *bluetoothProfileCheckedAt_).count() > bluetoothProfileAnswerLifetime;
    if (stale && !isCheckingBluetoothProfile_) {
        // A read from the pages' polling starts the next check on the next turn of the event loop,
        // so that a read never announces a change itself, even where nothing is there to ask; the
        // answer arrives through changed().
        auto* installers = const_cast<DashboardInstallers*>(this);
        QMetaObject::invokeMethod(
            installers,
            [self = QPointer<DashboardInstallers>(installers)] {
                // The pointer is passed as a parameter because a coroutine copies its parameters
                // into its own frame, while captures would die with the lambda object at the first
                // suspension.
                [](QPointer<DashboardInstallers> checked) -> QCoro::Task<void> {
                    if (checked) co_await checked->refreshBluetoothProfileInstalled();
                }(self);
            },
            Qt::QueuedConnection);
    }
    return bluetoothProfileInstalled();
}

QCoro::Task<void> DashboardInstallers::refreshBluetoothProfileInstalled() {
    // Several reads can queue a check before the first one starts; the later ones end here while
    // it runs. Such a caller returns without waiting for the running check's answer.
    if (isCheckingBluetoothProfile_) co_return;
    isCheckingBluetoothProfile_ = true;
    QPointer<DashboardInstallers> self(this);
    auto check = bridge::checkLoggingProfile(seams_.profileProbe);
    const bool installed = co_await std::move(check);
    // The object may be destroyed during the wait, so no member may be touched before this test.
    if (!self) co_return;
    isCheckingBluetoothProfile_ = false;
    // Stamped before the value is set, so that a read made in response to the change finds a fresh
    // answer and queues no further check.
    bluetoothProfileCheckedAt_ = seams_.scheduler->uptime();
    set_bluetoothProfileInstalled(installed);
}

QCoro::Task<void> DashboardInstallers::installBluetoothProfile() {
    const auto profile = base::Resources::path("MireluneFeature", "Bluetooth_macOS.mobileconfig");
    if (!profile) throw base::Error("Mirelune", 404, "Bluetooth_macOS.mobileconfig not found in the application bundle.");
    seams_.workspace->open(QUrl::fromLocalFile(QString::fromStdString(profile->string())).toString().toStdString());
    // Checks straight after the hand-over; a profile that is finished later shows up through a
    // read made once this answer has aged.
    co_await refreshBluetoothProfileInstalled();
}

bool DashboardInstallers::isAudioDriverInstalled() const { return sondrift::AudioDriverInstaller(seams_.audioPluginInstallRoot).isInstalled(); }

QCoro::Task<void> DashboardInstallers::installAudioDriver() {
    // Lives in the coroutine's frame, so it outlasts the awaited install.
    const sondrift::AudioDriverInstaller installer(seams_.audioPluginInstallRoot);
    co_await installer.install();
}

bool DashboardInstallers::isPacketLoggerHelperInstalled() const {
    return pellucor::PacketLoggerCaptureService::isPrivilegedHelperInstalled(seams_.packetLoggerSystem) &&
           pellucor::PacketLoggerCaptureService::isRuntimeInstalled(seams_.packetLoggerSystem);
}

QCoro::Task<void> DashboardInstallers::installPacketLoggerHelper() {
    // If this throws, the capture is not started and the exception reaches whoever awaits the
    // task.
    pellucor::PacketLoggerCaptureService::installPrivilegedHelper(seams_.packetLoggerSystem);
    seams_.startPacketLoggerCapture();
    co_return;
}

prefalda::PermissionStatus DashboardInstallers::microphonePermissionStatus() const {
    return prefalda::permissionStatus(seams_.microphone->authorizationStatus());
}

QCoro::Task<void> DashboardInstallers::requestMicrophonePermission() {
    auto request = prefalda::MirelunePermissionGuidance::requestMicrophone();
    co_await std::move(request);
}

void DashboardInstallers::checkForUpdates() {
    base::NotificationCenter::defaultCenter().post(keelbase::UpdateNotificationName::mireluneCheckForUpdates);
}

}  // namespace mirelunefeature

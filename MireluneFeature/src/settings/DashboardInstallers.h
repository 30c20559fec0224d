#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/settings/DashboardInstallersProperties.h>
#include <mirelunefeature/settings/LoggingProfileCheck.h>

#include <pellucor/PacketLoggerSystem.h>

#include <platform/Clock.h>

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>

namespace platform {
class MicrophoneSource;
class Scheduler;
class Workspace;
}  // namespace platform

namespace mirelunefeature {

// The settings pages' add-ons: the Bluetooth logging profile and its check, the microphone
// plug-in, the packet logger's helper, the microphone permission and the updater. It keeps the
// profile check's answer, its age and whether a check runs, and signals the answer's changes;
// the dashboard re-exposes both under the same names. Everything else it reaches through its
// seams. Its checks do nothing more once it has gone. Main thread.
class DashboardInstallers final : public QObject {
    Q_OBJECT

public:
    struct Seams {
        platform::Scheduler* scheduler = nullptr;  // the age of the profile check's answer
        platform::Workspace* workspace = nullptr;  // the desktop the profile is handed to
        bridge::LoggingProfileProbe profileProbe;  // where the profile shows that it is installed
        std::filesystem::path audioPluginInstallRoot;
        pellucor::PacketLoggerSystem packetLoggerSystem;
        platform::MicrophoneSource* microphone = nullptr;
        std::function<void()> startPacketLoggerCapture;  // once its helper is installed
    };

    explicit DashboardInstallers(Seams seams);
    DashboardInstallers(const DashboardInstallers&) = delete;
    DashboardInstallers& operator=(const DashboardInstallers&) = delete;

    MIRELUNE_INSTALLERS_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_INSTALLERS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    Seams seams_;
    MIRELUNE_INSTALLERS_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    bool isCheckingBluetoothProfile_ = false;
    std::optional<platform::Duration> bluetoothProfileCheckedAt_;  // uptime of the last answer
};

}  // namespace mirelunefeature

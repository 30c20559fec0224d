/*
 * Builds the add-on installers from the dashboard's environment and connects them to the
 * dashboard, which forwards the listed properties and members to them. Their change signal is
 * passed on as the dashboard's own.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardInstallers.h"

#include <pellucor/PacketLoggerCaptureService.h>

#include <pwd.h>
#include <unistd.h>

namespace mirelunefeature {

namespace {

std::string loginName() {
    // Goes by the effective user id. The entry lies in storage that a later lookup may overwrite,
    // so the name is copied out at once; a user without an entry gives an empty name.
    if (const passwd* entry = getpwuid(geteuid())) return entry->pw_name;
    return {};
}

}  // namespace

std::unique_ptr<DashboardInstallers> MireluneDashboardModel::makeInstallers() {
    DashboardInstallers::Seams seams;
    seams.scheduler = &scheduler_;
    seams.workspace = environment_.workspace;
    seams.profileProbe = {environment_.managedPreferencesRoot, loginName(), environment_.packetLoggerSystem.helperInstallPath(),
                          environment_.profilesToolPath};
    seams.audioPluginInstallRoot = environment_.audioPluginInstallRoot;
    seams.packetLoggerSystem = environment_.packetLoggerSystem;
    seams.microphone = environment_.microphoneSource.get();
    // Captures the dashboard, so the installers must not outlive it. The capture service is asked
    // for when the callback runs, not while the seams are filled.
    seams.startPacketLoggerCapture = [this] { packetLoggerCaptureService().startCapture(); };
    auto installers = std::make_unique<DashboardInstallers>(std::move(seams));
    connect(installers.get(), &DashboardInstallers::changed, this, &MireluneDashboardModel::changed);
    return installers;
}

#define MIRELUNE_DASHBOARD_INSTALLERS_PROPERTY(kind, type, name, initial) \
    MIRELUNE_FORWARDED_PROPERTY(MireluneDashboardModel, installers_, type, name)
MIRELUNE_INSTALLERS_PROPERTIES(MIRELUNE_DASHBOARD_INSTALLERS_PROPERTY)
#undef MIRELUNE_DASHBOARD_INSTALLERS_PROPERTY

#define MIRELUNE_DASHBOARD_INSTALLERS_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, installers_, result, name, parameters, arguments, qualifier)
MIRELUNE_INSTALLERS_MEMBERS(MIRELUNE_DASHBOARD_INSTALLERS_MEMBER)
#undef MIRELUNE_DASHBOARD_INSTALLERS_MEMBER

}  // namespace mirelunefeature

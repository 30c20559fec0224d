/*
 * Lists the installed applications by name and turns a profile identifier into a name to show. The
 * short overloads supply the system's folders and workspace to the longer ones, which work on
 * whatever they are given.
 */
#include <padquillsettings/InstalledApplicationsHelper.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/DesktopEntry.h>
#include <platform/Workspace.h>
#include <platform/ui/QtWorkspace.h>

#include <base/Localizer.h>
#include <base/Text.h>

#include <algorithm>

namespace padquillsettings::InstalledApplicationsHelper {

std::vector<InstalledApp> getInstalledApplications() {
    return getInstalledApplications(platform::DesktopApplications::folders());
}

std::vector<InstalledApp> getInstalledApplications(const std::vector<std::filesystem::path>& folders) {
    std::vector<InstalledApp> applications;
    for (const auto& entry : platform::DesktopApplications::list(folders))
        applications.push_back(InstalledApp{entry.name, entry.id, entry.path.string()});
    // The stable sort leaves applications with equal names in the order they were listed.
    std::stable_sort(applications.begin(), applications.end(),
                     [](const InstalledApp& a, const InstalledApp& b) { return base::localizedCompare(a.name, b.name) < 0; });
    return applications;
}

std::string appName(const std::string& profileID) {
    return appName(profileID, platform::ui::workspace(), platform::DesktopApplications::folders());
}

// Tries the global profile, then the running applications, then the installed ones. If none has a
// name, the identifier itself is returned, so a profile whose application was removed still shows
// something.
std::string appName(const std::string& profileID, const platform::Workspace& workspace,
                    const std::vector<std::filesystem::path>& folders) {
    if (profileID == SiriRemoteKeyBindingManager::globalProfileID)
        return base::Localizer::string("PadquillSettings", "SiriRemote.GlobalProfileOption");
    const auto running = workspace.runningApplications();
    const auto match = std::find_if(running.begin(), running.end(), [&](const auto& a) { return a.bundleIdentifier == profileID; });
    // A running application without a localized name falls through to the installed list.
    if (match != running.end() && match->localizedName) return *match->localizedName;
    // This search comes last, so the folders are listed only when the steps above gave no name.
    for (const auto& installed : getInstalledApplications(folders))
        if (installed.bundleIdentifier == profileID) return installed.name;
    return profileID;
}

}  // namespace padquillsettings::InstalledApplicationsHelper

#pragma once

#include <padquillsettings/InstalledApp.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Workspace;
}

namespace padquillsettings {

// The applications the desktop lists, and the names of profile ids. Stateless; any thread
// (appName reads the workspace, so the main thread there).
namespace InstalledApplicationsHelper {

// The shown applications of the system's application folders (platform::DesktopApplications),
// sorted by name under the current locale's collation; equal names keep the order found.
// Blocks on the file system.
std::vector<InstalledApp> getInstalledApplications();
std::vector<InstalledApp> getInstalledApplications(const std::vector<std::filesystem::path>& folders);

// "global" gives the global profile's label; otherwise the running application's name, else
// the installed application's, else the id itself.
std::string appName(const std::string& profileID);
std::string appName(const std::string& profileID, const platform::Workspace& workspace,
                    const std::vector<std::filesystem::path>& folders);

}  // namespace InstalledApplicationsHelper

}  // namespace padquillsettings

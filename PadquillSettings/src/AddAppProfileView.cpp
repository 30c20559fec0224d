/*
 * Holds the loaded applications and picks those whose name or bundle identifier contains the
 * search text, whatever the case.
 */
#include <padquillsettings/AddAppProfileView.h>

#include <base/Text.h>

#include <algorithm>

namespace padquillsettings {

std::vector<InstalledApp> AddAppProfileView::filteredApps() const {
    if (searchText.empty()) return apps;
    std::vector<InstalledApp> matching;
    std::copy_if(apps.begin(), apps.end(), std::back_inserter(matching), [this](const InstalledApp& app) {
        return base::localizedCaseInsensitiveContains(app.name, searchText) ||
               base::localizedCaseInsensitiveContains(app.bundleIdentifier, searchText);
    });
    return matching;
}

// Loading ends even when the list is empty, so no applications found is distinct from still
// loading.
void AddAppProfileView::finishLoading(std::vector<InstalledApp> loaded) {
    apps = std::move(loaded);
    isLoading = false;
}

}  // namespace padquillsettings

#pragma once

#include <padquillsettings/InstalledApp.h>

#include <functional>
#include <string>
#include <vector>

namespace padquillsettings {

// The sheet that picks an application for a new binding profile: the installed applications,
// narrowed by the search text, each with an add button. It hands the choice back and closes
// nothing itself. Main thread; the list is loaded elsewhere and handed in with finishLoading().
struct AddAppProfileView {
    // Where the applications come from; blocks on the file system.
    using ApplicationSource = std::function<std::vector<InstalledApp>()>;

    static constexpr double width = 450;
    static constexpr double spacing = 12;
    static constexpr double titleTopInset = 16;
    static constexpr double horizontalInset = 16;
    static constexpr double contentHeight = 250;
    static constexpr double rowVerticalInset = 4;
    static constexpr double iconSize = 20;
    static constexpr double bottomInset = 16;

    std::function<void(const InstalledApp&)> onAdd;
    std::function<void()> onCancel;
    std::string searchText;
    std::vector<InstalledApp> apps;
    bool isLoading = true;

    // Every application while the search text is empty; otherwise those whose name or bundle id
    // contains it under the current locale's collation, letter case ignored, in loaded order.
    std::vector<InstalledApp> filteredApps() const;
    // The load's result: the list, then the end of loading.
    void finishLoading(std::vector<InstalledApp> loaded);
};

}  // namespace padquillsettings

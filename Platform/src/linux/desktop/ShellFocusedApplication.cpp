#include "linux/desktop/ShellFocusedApplication.h"

#include <platform/TerminalPaste.h>

#include <algorithm>

namespace platform::linux_backend {

FocusedAccessible focusedApplicationShownAs(const std::string& shownName, const std::vector<DesktopApplication>& entries) {
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const DesktopApplication& e) { return e.name == shownName; });
    const std::string id = entry == entries.end() ? shownName : entry->id;
    const bool listedAsTerminal = entry != entries.end() && DesktopApplications::isTerminalEmulator(*entry);
    return FocusedAccessible{id, 0, knownWaylandTerminalPaste(id).has_value() || listedAsTerminal};
}

}  // namespace platform::linux_backend

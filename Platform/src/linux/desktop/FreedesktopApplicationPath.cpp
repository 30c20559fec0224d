/*
 * Finds the desktop entry file for an application id, looking in the user's data folder first and
 * then in the listed application folders.
 */
#include <platform/FreedesktopWorkspace.h>

#include <platform/DesktopEntry.h>
#include <platform/ExecutableFile.h>
#include <platform/StandardPaths.h>

namespace platform {

namespace {

bool entryCounts(const DesktopEntry& entry) {
    if (entry.boolean(DesktopEntry::mainGroup, "Hidden").value_or(false)) return false;
    // An entry without TryExec counts; one that names a program counts only when that program is
    // found.
    const auto tryExec = entry.value(DesktopEntry::mainGroup, "TryExec");
    return !tryExec || executableOnPath(*tryExec).has_value();
}

}  // namespace

std::optional<std::filesystem::path> FreedesktopWorkspace::applicationPath(const std::string& bundleIdentifier) const {
    // The id becomes a file name below, so one with a slash would point to some other folder.
    if (bundleIdentifier.empty() || bundleIdentifier.find('/') != std::string::npos) return std::nullopt;
    std::vector<std::filesystem::path> folders{StandardPaths::dataHome() / "applications"};
    for (auto& folder : DesktopApplications::folders()) folders.push_back(std::move(folder));
    for (const auto& folder : folders) {
        const auto path = folder / (bundleIdentifier + ".desktop");
        const auto entry = DesktopEntry::read(path);
        // As in the listing, the first folder's file decides for its id, also when it hides it.
        if (entry) return entryCounts(*entry) ? std::optional(path) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform

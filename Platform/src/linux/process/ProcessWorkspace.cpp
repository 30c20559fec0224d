/*
 * Answers whether a pid is a running application and whether it has ended, combining the process
 * table with the workspace's application list. The table holds only the current user's processes,
 * so those of others count as ended.
 */
#include <platform/ProcessTable.h>
#include <platform/Workspace.h>

#include <base/FileContents.h>

#include <unistd.h>

namespace platform {

std::optional<char> processStateFromStat(std::string_view stat) {
    // The command name in parentheses may itself hold parentheses and spaces.
    const std::size_t close = stat.rfind(')');
    // For "7 (a) b) S 1" the last parenthesis leads to 'S'.
    if (close == std::string_view::npos || close + 2 >= stat.size() || stat[close + 1] != ' ') return std::nullopt;
    return stat[close + 2];
}

std::optional<RunningApplication> Workspace::runningApplication(std::int64_t pid) const {
    if (pid <= 0 || !ProcessTable::process(static_cast<std::int32_t>(pid))) return std::nullopt;
    for (const auto& running : runningApplications())
        if (running.processIdentifier == pid) return running;
    // The process exists but is not among the listed applications, so only its pid is filled in.
    RunningApplication application;
    application.processIdentifier = pid;
    return application;
}

bool Workspace::isTerminated(const RunningApplication& application) const {
    const auto pid = application.processIdentifier;
    if (pid <= 0 || !ProcessTable::process(static_cast<std::int32_t>(pid))) return true;
    const auto stat = base::readTextFileIfReadable("/proc/" + std::to_string(pid) + "/stat");
    // A zombie keeps its /proc entry until reaped, yet counts as ended. A stat text without a
    // readable state counts as running.
    return !stat || processStateFromStat(*stat) == 'Z';  // without its file it ended since the lookup
}

std::int64_t Workspace::ownProcessIdentifier() const { return ::getpid(); }

}  // namespace platform

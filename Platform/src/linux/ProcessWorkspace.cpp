#include <platform/ProcessTable.h>
#include <platform/Workspace.h>

#include <fstream>
#include <iterator>

#include <unistd.h>

namespace platform {

std::optional<char> processStateFromStat(std::string_view stat) {
    // The command name in parentheses may itself hold parentheses and spaces.
    const std::size_t close = stat.rfind(')');
    if (close == std::string_view::npos || close + 2 >= stat.size() || stat[close + 1] != ' ') return std::nullopt;
    return stat[close + 2];
}

namespace {

bool isZombie(std::int32_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return processStateFromStat(stat) == 'Z';
}

}  // namespace

std::optional<RunningApplication> Workspace::runningApplication(std::int32_t pid) {
    if (!ProcessTable::process(pid)) return std::nullopt;
    RunningApplication application;
    application.pid = pid;
    application.isTerminated = isZombie(pid);
    for (const auto& running : runningApplications())
        if (running.pid == pid) {
            application.applicationID = running.applicationID;
            application.localizedName = running.localizedName;
            application.isTerminalEmulator = running.isTerminalEmulator;
        }
    return application;
}

bool Workspace::activate(std::int32_t) { return false; }

std::int32_t Workspace::ownProcessIdentifier() const { return static_cast<std::int32_t>(::getpid()); }

}  // namespace platform

#include <platform/testing/EscapingProcesses.h>

#include <platform/testing/Testing.h>

#include <csignal>
#include <fstream>

namespace platform::testing {

namespace {

constexpr const char* escapeeNames[] = {"setsid-f", "double-fork", "setsid"};

}  // namespace

std::string EscapingProcesses::command() const {
    return "setsid -f " + escaping("setsid-f", "trap \"\" TERM; ") + "; (" + escaping("double-fork", "") + " &); setsid " +
           escaping("setsid", "") + "; exit 0";
}

std::vector<int> EscapingProcesses::pids() const {
    std::vector<int> found;
    for (const char* name : escapeeNames) {
        int pid = 0;
        std::ifstream(folder_ / name) >> pid;
        if (pid <= 0) return {};
        found.push_back(pid);
    }
    return found;
}

bool EscapingProcesses::acted() const { return std::filesystem::exists(folder_ / "acted"); }

std::vector<int> EscapingProcesses::survivors(const std::vector<int>& pids) const {
    std::vector<int> left;
    for (const int pid : pids) {
        if (eventually([pid] { return processHasEnded(pid); })) continue;
        left.push_back(pid);
        ::kill(pid, SIGKILL);
    }
    return left;
}

std::string EscapingProcesses::escaping(const std::string& name, const std::string& traps) const {
    return "sh -c '" + traps + "echo $$ > \"" + (folder_ / name).string() + "\"; sleep 20; touch \"" + (folder_ / "acted").string() + "\"'";
}

}  // namespace platform::testing

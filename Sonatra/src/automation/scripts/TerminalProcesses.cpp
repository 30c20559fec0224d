#include "TerminalProcesses.h"

#include <algorithm>

#include <csignal>
#include <unistd.h>

namespace sonatra {

namespace {

bool isZsh(const std::string& program) {
    const auto name = std::filesystem::path(program).filename().string();
    return name == "zsh" || name == "-zsh";
}

}  // namespace

std::optional<platform::ProcessTableEntry> wrapperShell(const std::filesystem::path& wrapper) {
    const std::string path = wrapper.string();
    for (auto& process : platform::ProcessTable::processes()) {
        const auto& arguments = process.arguments;
        if (arguments.size() > 1 && isZsh(arguments.front()) && std::find(arguments.begin() + 1, arguments.end(), path) != arguments.end())
            return std::move(process);
    }
    return std::nullopt;
}

std::optional<std::int32_t> resolveTerminalPID(const std::filesystem::path& wrapper) {
    const auto shell = wrapperShell(wrapper);
    if (!shell || shell->parentPID <= 1) return std::nullopt;
    return shell->parentPID;
}

std::optional<TerminalRunGroup> TerminalRunGroup::of(std::int32_t subshell) {
    const auto entry = platform::ProcessTable::process(subshell);
    if (!entry) return std::nullopt;
    const pid_t group = ::getpgid(subshell);
    if (group <= 1 || group != entry->parentPID || group == ::getpgrp()) return std::nullopt;
    const auto leader = platform::ProcessTable::process(group);
    if (!leader || leader->arguments.empty()) return std::nullopt;
    return TerminalRunGroup{group, leader->arguments};
}

std::vector<platform::ProcessTableEntry> TerminalRunGroup::members() const {
    std::vector<platform::ProcessTableEntry> found;
    for (auto& process : platform::ProcessTable::processes())
        if (process.pid != leader && ::getpgid(process.pid) == leader) found.push_back(std::move(process));
    return found;
}

std::vector<platform::ProcessTableEntry> TerminalRunGroup::signalMembers(int signal,
                                                                          const std::vector<platform::ProcessTableEntry>& earlier) const {
    const auto now = platform::ProcessTable::process(leader);
    const bool leaderRuns = now && now->arguments == leaderArguments;
    std::vector<platform::ProcessTableEntry> signalled;
    // The same program by pid and command line; its parent changes when it is left to init.
    const auto seenEarlier = [&](const platform::ProcessTableEntry& process) {
        return std::any_of(earlier.begin(), earlier.end(),
                           [&](const auto& seen) { return seen.pid == process.pid && seen.arguments == process.arguments; });
    };
    for (auto& process : members()) {
        if (!leaderRuns && !seenEarlier(process)) continue;
        ::kill(process.pid, signal);
        signalled.push_back(std::move(process));
    }
    return signalled;
}

}  // namespace sonatra

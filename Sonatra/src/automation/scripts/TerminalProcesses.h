#pragma once

#include <platform/ProcessTable.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// The zsh process of this user that runs the wrapper (the wrapper's path is among its arguments).
std::optional<platform::ProcessTableEntry> wrapperShell(const std::filesystem::path& wrapper);

// The terminal that runs the wrapper: the parent of its shell, which is also the process that
// owns the window (an xterm, or the server process of terminals that keep one).
std::optional<std::int32_t> resolveTerminalPID(const std::filesystem::path& wrapper);

// The process group of a run in a window. The terminal starts the window's shell (the wrapper)
// leading a group of its own, and the subshell and everything the command starts stay in it
// unless they leave; a grandchild left to init when its parent ends is still a member.
struct TerminalRunGroup {
    std::int32_t leader = 0;  // the window's shell
    std::vector<std::string> leaderArguments;

    // The group of the subshell when its parent, the window's shell, leads it (and it is not the
    // calling process's own group); none otherwise.
    static std::optional<TerminalRunGroup> of(std::int32_t subshell);
    // Every process of this user in the group but its leader.
    std::vector<platform::ProcessTableEntry> members() const;
    // The signal to every process of this user in the group but its leader, which still writes
    // the status and waits for Return; returns those it signalled. Once the leader has ended (or
    // its pid names another program) the group's id could be taken again by a stranger's group
    // when all its members are gone, so then only processes of `earlier` that are still the same
    // programs in the group are signalled.
    std::vector<platform::ProcessTableEntry> signalMembers(int signal, const std::vector<platform::ProcessTableEntry>& earlier = {}) const;
};

}  // namespace sonatra

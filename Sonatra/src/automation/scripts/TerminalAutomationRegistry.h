#pragma once

#include "TerminalLaunchContext.h"

#include <base/UUID.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace sonatra {

// The process-wide table of the terminal runs launched and not yet finished, through which any
// thread cancels a run. `contexts` is touched only under `lock`, which is never held while
// files are read or processes signalled.
namespace TerminalAutomationRegistry {

std::mutex& lock();
std::unordered_map<base::UUID, TerminalLaunchContext>& contexts();  // under lock()

// Removes the run, marks it finished with status 130 (the wait then ends at its next poll) and
// ends the subshell named by its pid file, or, while that file is still to come, the one it
// names within 30 s. An unknown id does nothing.
void cancel(const base::UUID& executionID);
// The pid the file names, when it is a number greater than 0.
std::optional<std::int32_t> terminalChildPID(const std::filesystem::path& pidFile);
// SIGTERM to the process's children and to it, SIGKILL to both 0.8 s later, on the automation
// utility queue; the caller does not wait. Each signal also reaches the rest of the run's
// process group (TerminalRunGroup), so what the command started further down ends too. A pid
// that is not a process of this user is never signalled: the pid file is only a file.
void terminateChild(std::int32_t pid);
// pkill with the signal for every process whose parent is `pid`, waited for.
void terminateChildren(std::int32_t pid, int signal);

void removeContext(const base::UUID& executionID);
bool isRegistered(const base::UUID& executionID);

}  // namespace TerminalAutomationRegistry

}  // namespace sonatra

#pragma once

#include <platform/ChildProcess.h>

#include <chrono>
#include <string>
#include <vector>

namespace sonatra {

// mirelune-run-launcher (libexec/mirelune), the program every outside program of an automation
// runs under, in the process runner and in the embedded terminal alike. It takes in every
// descendant whose parent ends, whatever process group or session it made, and once asked to end
// (SIGTERM, or a hang-up of the terminal it leads) ends them all: SIGTERM, then SIGKILL
// platform::ChildProcess::terminationGrace later. It exits with its program's status.
namespace RunLauncher {

// The command line, the launcher's path first, that runs the program at `path` with `arguments`
// (those after the program's name).
std::vector<std::string> commandLine(std::string path, std::vector<std::string> arguments);

// How long after its SIGTERM a launcher that has not ended is killed with its process group: its
// own kill round comes first.
inline constexpr std::chrono::milliseconds fallbackDelay = 2 * platform::ChildProcess::terminationGrace;

}  // namespace RunLauncher

}  // namespace sonatra

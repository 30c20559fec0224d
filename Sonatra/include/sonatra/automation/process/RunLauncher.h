#pragma once

#include <platform/ChildProcess.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace sonatra {

// mirelune-run-launcher (libexec/mirelune), the program every outside program of an automation or
// a recognition runs under: in the process runner, the embedded terminal, the tool servers, the
// computer-use driver and the whisper.cpp tool alike. It takes in every descendant whose parent
// ends, whatever process group or session it made, and once asked to end (SIGTERM, or a hang-up of
// the terminal it leads), or once the program that started it has ended, ends them all: SIGTERM,
// then SIGKILL platform::ChildProcess::terminationGrace later. It exits with its program's status.
namespace RunLauncher {

// The command line, the launcher's path first, that runs the program at `path` with `arguments`
// (those after the program's name).
std::vector<std::string> commandLine(std::string path, std::vector<std::string> arguments);
// `program` under the launcher: its path and arguments become the launcher's command line, in a
// process group the launcher leads, so that signalGroup() and ChildProcess::terminate() reach the
// launcher and what stayed in its group. The other options are the program's.
platform::ChildProcess::Options options(platform::ChildProcess::Options program);
// Starts `program` under the launcher. Throws base::Error "<path>: <reason>", as
// ChildProcess::start() does, when the program is not one this user can run, so that its caller
// still learns before the start that it cannot; the launcher itself would exit with 127.
std::shared_ptr<platform::ChildProcess> start(platform::ChildProcess::Options program, platform::ChildProcess::Handlers handlers);

// How long after its SIGTERM a launcher that has not ended is killed with its process group: its
// own kill round comes first.
inline constexpr std::chrono::milliseconds fallbackDelay = 2 * platform::ChildProcess::terminationGrace;

}  // namespace RunLauncher

}  // namespace sonatra

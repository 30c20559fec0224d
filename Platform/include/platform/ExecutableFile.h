#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for a regular file, symbolic links followed, that the process may execute.
bool isExecutableFile(const std::string& path);

// The executable a command name starts: an absolute name when it is executable, else the first
// folder of $PATH holding an executable of that name. None for an empty name or PATH.
std::optional<std::string> executableOnPath(const std::string& name);

// A program of ours in libexec/mirelune beside the running executable's bin folder, where the
// build tree and the installed prefix both keep them.
std::filesystem::path libexecProgramPath(std::string_view name);

// How a command line of our installer command `name` (one that pkexec runs as root) starts for
// an install under `root`: the installed command alone for "/"; for any other root, its test
// build "<name>-under-root" (only a build tree has it) and the root, its first argument.
std::vector<std::string> installerCommandLine(std::string_view name, const std::filesystem::path& root);

}  // namespace platform

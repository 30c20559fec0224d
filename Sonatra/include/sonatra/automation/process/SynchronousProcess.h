#pragma once

#include <base/Base64.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sonatra {

struct SynchronousProcessOutput {
    std::int32_t exitCode = 0;
    base::Bytes stdout;
    base::Bytes stderr;

    friend bool operator==(const SynchronousProcessOutput&, const SynchronousProcessOutput&) = default;
};

// Runs a short command to its end, blocking the caller, with both pipes drained while it runs.
// Past max(timeoutSeconds, 1) seconds it gets SIGTERM, and SIGKILL when the one-second grace
// ends: 124 and what it wrote so far. A command that cannot start gives 127 and the launch
// error. Standard input is inherited; `environment` is the whole environment of the command.
SynchronousProcessOutput runSynchronousProcess(const std::string& path, const std::vector<std::string>& arguments,
                                               const std::map<std::string, std::string>& environment,
                                               int timeoutSeconds);

}  // namespace sonatra

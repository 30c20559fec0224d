#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::testing {

// A command for any POSIX shell that starts three processes beyond the reach of the shell's
// process group, as a script can: one in a session of its own that stays the shell's child
// (setsid, which the shell then waits for, and so is not the last command, which a shell
// would run in its own place), one in a session of its own left to whoever takes
// in orphans (setsid -f, also ignoring SIGTERM) and one left so by a double fork. Each writes
// its pid into `folder`, and 20 s later the file "acted": what a run that was ended must never
// do.
class EscapingProcesses {
public:
    explicit EscapingProcesses(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::string command() const;
    // The pids once all three have written theirs, else none.
    std::vector<int> pids() const;
    bool acted() const;
    // Waits until each has ended; kills and names those that run on.
    std::vector<int> survivors(const std::vector<int>& pids) const;

private:
    std::string escaping(const std::string& name, const std::string& traps) const;

    std::filesystem::path folder_;
};

}  // namespace platform::testing

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One process as the kernel lists it.
struct ProcessTableEntry {
    std::int32_t pid = 0;
    std::int32_t parentPID = 0;
    // The command line: empty for a zombie, whose memory is gone.
    std::vector<std::string> arguments;

    friend bool operator==(const ProcessTableEntry&, const ProcessTableEntry&) = default;
};

// Reads the running processes of the calling user (real user id) from /proc. A process that
// ends while it is read is left out; nothing here throws.
class ProcessTable {
public:
    // In ascending pid order.
    static std::vector<ProcessTableEntry> processes();
    // The process with that pid, when it runs and belongs to this user.
    static std::optional<ProcessTableEntry> process(std::int32_t pid);
    // The processes whose parent is `parentPID`, in ascending pid order.
    static std::vector<ProcessTableEntry> children(std::int32_t parentPID);
};

// The state letter of a /proc/<pid>/stat text ('Z' for a zombie); none when it is malformed.
std::optional<char> processStateFromStat(std::string_view stat);

}  // namespace platform

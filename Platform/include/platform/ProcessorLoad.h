#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The processors this process may run on and how many of them other work holds at this moment.
struct ProcessorLoadReading {
    int allowedCores = 1;
    int busyCores = 0;  // at most allowedCores
    friend bool operator==(const ProcessorLoadReading&, const ProcessorLoadReading&) = default;
};

// How busy the processors of this process are now: what a CPU-bound job reads just before it
// chooses how many threads to start. A load average trails the machine by a minute, so the
// kernel's task list is read instead.
class ProcessorLoad {
public:
    virtual ~ProcessorLoad() = default;
    // Busy counts the runnable threads (running or waiting for a processor) that sit on one of
    // this process's processors, its own other threads among them, the calling thread not.
    virtual ProcessorLoadReading now() const = 0;

    // The kernel's task list (/proc) unless a test installed another.
    static const ProcessorLoad& current();
    static void setCurrent(std::shared_ptr<const ProcessorLoad> load);  // null: back to the kernel's
};

// One thread as its /proc/<pid>/task/<tid>/stat text gives it.
struct TaskPlacement {
    std::int64_t tid = 0;
    bool runnable = false;  // state R
    int processor = -1;     // the one it runs on, waits for or last ran on
    friend bool operator==(const TaskPlacement&, const TaskPlacement&) = default;
};

// None when the text is cut short or malformed. The command name in parentheses may itself hold
// spaces and parentheses, so the fields are counted from its last ')'.
std::optional<TaskPlacement> taskPlacementFromStat(std::string_view stat);

// The reading for these threads, given the processors allowed (their numbers) and the calling
// thread's id, which is left out.
ProcessorLoadReading processorLoadAmong(const std::vector<TaskPlacement>& tasks, const std::vector<int>& allowedProcessors,
                                        std::int64_t callingThread);

}  // namespace platform

#pragma once

#include <sonatra/automation/process/BoundedOutputText.h>

#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sonatra {

// Called with the whole standard output and standard error so far (as kept), from any thread.
using AutomationProgress = std::function<void(const std::string& stdout, const std::string& stderr)>;

// The two texts of one run, decoded from UTF-8 as the chunks arrive: a character split between
// two chunks waits for the second, and bytes that can never be UTF-8 become U+FFFD. Progress is
// reported at most every 0.2 s (what comes sooner is reported when that time is up, on
// `queue`), and once more at finish() when something is not reported yet, so that a run that
// prints much costs in proportion to what it prints.
class AutomationProcessOutputBuffer : public std::enable_shared_from_this<AutomationProcessOutputBuffer> {
public:
    static constexpr platform::Duration reportInterval{0.2};

    AutomationProcessOutputBuffer(AutomationProgress progress, platform::QueueHandle queue)
        : progress_(std::move(progress)), queue_(queue) {}

    void append(std::string_view chunk, bool toStdout);
    // Turns an incomplete character left at the end of either stream into U+FFFD.
    void finish();
    std::pair<std::string, std::string> snapshot() const;

private:
    // Reports what is not reported yet: now when `force` or when the interval is up, else once
    // it is. Reports leave in the order their texts were taken.
    void reportIfDue(bool force);
    // Under lock_: the texts to report now, or none (then a report is held back, or not needed).
    std::optional<std::pair<std::string, std::string>> takeReport(bool force);

    std::mutex reportLock_;  // taken before lock_
    mutable std::mutex lock_;
    BoundedOutputText stdout_, stderr_;
    std::string pendingStdout_, pendingStderr_;
    AutomationProgress progress_;
    platform::QueueHandle queue_;
    std::optional<platform::Duration> lastReport_;
    bool unreported_ = false;
    bool reportScheduled_ = false;
};

}  // namespace sonatra

#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sonatra {

// Called with the whole standard output and standard error so far, from any thread.
using AutomationProgress = std::function<void(const std::string& stdout, const std::string& stderr)>;

// The two texts of one run, decoded from UTF-8 as the chunks arrive: a character split between
// two chunks waits for the second, and bytes that can never be UTF-8 become U+FFFD.
class AutomationProcessOutputBuffer {
public:
    explicit AutomationProcessOutputBuffer(AutomationProgress progress) : progress_(std::move(progress)) {}

    void append(std::string_view chunk, bool toStdout);
    // Turns an incomplete character left at the end of either stream into U+FFFD.
    void finish();
    std::pair<std::string, std::string> snapshot() const;

private:
    void report(const std::optional<std::pair<std::string, std::string>>& texts);

    mutable std::mutex lock_;
    std::string stdout_, stderr_;
    std::string pendingStdout_, pendingStderr_;
    AutomationProgress progress_;
};

}  // namespace sonatra

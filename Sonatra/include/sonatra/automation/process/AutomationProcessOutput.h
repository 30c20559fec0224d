#pragma once

#include <keelbase/automation/AutomationExecutionResult.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sonatra {

// The outcome of a child-process run of an automation.
struct AutomationProcessOutput {
    std::int32_t exitCode = 0;
    std::string stdout;
    std::string stderr;
    std::optional<keelbase::AutomationExecutionResult::TerminalWindowRef> terminalWindow;

    friend bool operator==(const AutomationProcessOutput&, const AutomationProcessOutput&) = default;
};

}  // namespace sonatra

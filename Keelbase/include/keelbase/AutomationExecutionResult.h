/*
 * Carries the outcome of one automation run as a plain value that can be compared, hashed and
 * converted to JSON. The nested window type has its own conversions and hash beside those of the
 * result.
 */
#pragma once

#include <keelbase/AIAutomationMethod.h>

#include <base/Json.h>
#include <base/UUID.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace keelbase {

// What a finished automation run reports.
struct AutomationExecutionResult {
    // The outside terminal window a run was shown in, so the completion badge can be placed on it.
    struct TerminalWindowRef {
        std::int32_t pid = 0;
        std::string bundleIdentifier;
        std::optional<std::string> title;
        friend bool operator==(const TerminalWindowRef&, const TerminalWindowRef&) = default;
    };

    base::UUID executionID;
    AIAutomationMethod method = AIAutomationMethod::computerUse;
    // A default-built result looks like a run that exited with 0, so a failure must be set
    // explicitly.
    std::int32_t exitCode = 0;
    std::string stdout;
    std::string stderr;
    // Absent is not the same as 0, and the two compare unequal.
    std::optional<std::int64_t> durationMilliseconds;
    std::optional<std::string> title;
    std::optional<TerminalWindowRef> terminalWindow;

    // The execution ID takes part, so two runs with identical output still differ when their IDs
    // do.
    friend bool operator==(const AutomationExecutionResult&, const AutomationExecutionResult&) = default;
};

void to_json(base::Json& json, const AutomationExecutionResult::TerminalWindowRef& window);
void from_json(const base::Json& json, AutomationExecutionResult::TerminalWindowRef& window);
void to_json(base::Json& json, const AutomationExecutionResult& result);
void from_json(const base::Json& json, AutomationExecutionResult& result);

}  // namespace keelbase

template <>
struct std::hash<keelbase::AutomationExecutionResult::TerminalWindowRef> {
    std::size_t operator()(const keelbase::AutomationExecutionResult::TerminalWindowRef& window) const noexcept;
};
template <>
struct std::hash<keelbase::AutomationExecutionResult> {
    // Must give equal results equal hashes, and an exception leaving it would end the program.
    std::size_t operator()(const keelbase::AutomationExecutionResult& result) const noexcept;
};

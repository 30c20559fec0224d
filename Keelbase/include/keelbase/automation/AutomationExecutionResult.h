/*
 * Gathers the outcome of one automation run: which run and method it was, its exit code and
 * captured output, and optionally its duration, title and terminal window. Two field lists follow,
 * since the nested window type needs its own.
 */
#pragma once

#include <keelbase/automation/AIAutomationMethod.h>

#include <base/Fields.h>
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
    // Starts at 0, the customary success code, so a failed run has to set it explicitly.
    std::int32_t exitCode = 0;
    std::string stdout;
    std::string stderr;
    // Absent means not measured, which is distinct from a run of 0 milliseconds.
    std::optional<std::int64_t> durationMilliseconds;
    std::optional<std::string> title;
    // Empty when there is no outside window on which to place a badge.
    std::optional<TerminalWindowRef> terminalWindow;

    friend bool operator==(const AutomationExecutionResult&, const AutomationExecutionResult&) = default;
};


}  // namespace keelbase

template <>
struct base::Fields<keelbase::AutomationExecutionResult> {
    using R = keelbase::AutomationExecutionResult;
    static constexpr std::tuple list{
        Field{"executionID", &R::executionID},
        Field{"method", &R::method},
        Field{"exitCode", &R::exitCode},
        Field{"stdout", &R::stdout},
        Field{"stderr", &R::stderr},
        Field{"durationMilliseconds", &R::durationMilliseconds},
        Field{"title", &R::title},
        Field{"terminalWindow", &R::terminalWindow},
    };
};

// The list above only takes a pointer to terminalWindow, so this specialization may follow it, but
// it must be visible before any code uses the fields of the window type.
template <>
struct base::Fields<keelbase::AutomationExecutionResult::TerminalWindowRef> {
    using R = keelbase::AutomationExecutionResult::TerminalWindowRef;
    static constexpr std::tuple list{
        Field{"pid", &R::pid},
        Field{"bundleIdentifier", &R::bundleIdentifier},
        Field{"title", &R::title},
    };
};

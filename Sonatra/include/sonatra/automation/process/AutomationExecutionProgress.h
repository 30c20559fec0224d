#pragma once

#include <keelbase/automation/AIAutomationMethod.h>

#include <base/Fields.h>
#include <base/UUID.h>

#include <functional>
#include <string>

namespace sonatra {

// One progress report of a running automation. Each report carries the whole text so far, so a
// receiver needs only the latest one of an execution. For an agent run `stdout` is the
// transcript and `stderr` is empty; for a direct tool run both are the child's output, masked.
struct AutomationExecutionProgress {
    base::UUID executionID;
    keelbase::AIAutomationMethod method = keelbase::AIAutomationMethod::computerUse;
    std::string stdout;
    std::string stderr;

    friend bool operator==(const AutomationExecutionProgress&, const AutomationExecutionProgress&) = default;
};

using AutomationExecutionProgressHandler = std::function<void(const AutomationExecutionProgress&)>;

}  // namespace sonatra

template <>
struct base::Fields<sonatra::AutomationExecutionProgress> {
    using R = sonatra::AutomationExecutionProgress;
    static constexpr std::tuple list{
        Field{"executionID", &R::executionID},
        Field{"method", &R::method},
        Field{"stdout", &R::stdout},
        Field{"stderr", &R::stderr},
    };
};

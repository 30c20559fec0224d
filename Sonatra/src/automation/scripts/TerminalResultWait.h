#pragma once

#include "TerminalLaunchContext.h"

#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/process/AutomationProcessOutput.h>

#include <platform/Clock.h>

#include <base/CancellationToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>

namespace sonatra {

// What the wait knows of the terminal: when it started (the scheduler's uptime), the run's time
// limit, and the terminal's process, found by the launch or filled in by a later poll.
struct TerminalWatch {
    platform::Duration startedAt{};
    std::optional<int> timeoutSeconds;
    std::optional<std::int32_t> terminalPID;
};

// Polls the run's files every 0.25 s on the shared scheduler, reporting changed outputs masked,
// until the status file appears: then the result. It also ends the run, as a cancel does, when
// the token is cancelled (130, "Cancelled."), when the time limit passes (124), when the
// wrapper's shell is gone without a status, or has not shown within 10 s (1). The run's files
// are removed once its result is read. Never throws.
QCoro::Task<AutomationProcessOutput> waitForTerminalResult(TerminalLaunchContext context, base::UUID executionID,
                                                           AutomationExecutionProgressHandler progress, base::CancellationToken token,
                                                           std::shared_ptr<TerminalWatch> watch);

}  // namespace sonatra

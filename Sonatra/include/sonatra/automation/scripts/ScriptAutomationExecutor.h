#pragma once

#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/process/AutomationRequests.h>

#include <keelbase/automation/AutomationExecutionResult.h>
#include <keelbase/automation/AutomationProposal.h>
#include <keelbase/automation/ScriptAutomationOptions.h>

#include <base/CancellationToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

namespace sonatra {

// Carries out a confirmed script proposal. `run` is the only call that starts a script, and is
// made only once the user has confirmed the proposal.
class ScriptAutomationExecutor {
public:
    virtual ~ScriptAutomationExecutor() = default;

    virtual QCoro::Task<keelbase::AutomationProposal> prepare(ScriptAutomationRequest request) = 0;
    // `progress` may be called from any thread; cancelling `token` ends a terminal run.
    virtual QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal,
                                                                 keelbase::ScriptAutomationOptions options,
                                                                 AutomationExecutionProgressHandler progress = {},
                                                                 base::CancellationToken token = {}) = 0;
    // Ends the run of the id, hidden or in a terminal; an unknown id does nothing. Never throws.
    virtual QCoro::Task<void> cancel(base::UUID executionID) = 0;
};

}  // namespace sonatra

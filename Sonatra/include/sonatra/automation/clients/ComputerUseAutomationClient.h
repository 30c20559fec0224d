#pragma once

#include <sonatra/automation/process/AutomationRequests.h>

#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/AutomationExecutionResult.h>
#include <keelbase/automation/AutomationProposal.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

namespace sonatra {

// A computer-use tool behind the voice pipeline: its readiness, a proposal for a request, the
// run of a proposal and the cancel of a run.
class ComputerUseAutomationClient {
public:
    virtual ~ComputerUseAutomationClient() = default;

    // Never throws: problems are reported inside the status.
    virtual QCoro::Task<keelbase::AutomationDependencyStatus> status() = 0;
    virtual QCoro::Task<keelbase::AutomationProposal> prepare(ComputerUseAutomationRequest request) = 0;
    virtual QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal) = 0;
    // Stops whatever runs under the id; an id with nothing running does nothing. Never throws.
    virtual QCoro::Task<void> cancel(base::UUID executionID) = 0;
};

}  // namespace sonatra

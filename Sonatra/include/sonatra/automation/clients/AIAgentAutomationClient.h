#pragma once

#include <sonatra/automation/agent/AIAgentAutomationRunRequest.h>
#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/process/AutomationRequests.h>
#include <sonatra/llm/ChatCompletionClient.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/AutomationExecutionResult.h>
#include <keelbase/automation/AutomationProposal.h>

#include <base/CancellationToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace sonatra {

// The outside tool of one automation method, computer use or browser use, behind the voice
// pipeline: its readiness, a proposal for a request, the run of a proposal, an agent run with the
// tool as the agent's tool server, and the cancel of a run.
class AIAgentAutomationClient {
public:
    virtual ~AIAgentAutomationClient() = default;

    // Never throws: problems are reported inside the status.
    virtual QCoro::Task<keelbase::AutomationDependencyStatus> status() = 0;
    // The status once what a run needs is started (for browser use, Google Chrome). Never throws:
    // a cancelled token only cuts the waits short.
    virtual QCoro::Task<keelbase::AutomationDependencyStatus> statusForRun(base::CancellationToken token) = 0;
    virtual QCoro::Task<keelbase::AutomationProposal> prepare(AIAgentAutomationRequest request) = 0;
    virtual QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal) = 0;
    // Throws AutomationClientError when the tool is missing; the agent runner's errors pass unchanged.
    virtual QCoro::Task<keelbase::AutomationExecutionResult> runAgent(AIAgentAutomationRunRequest request,
                                                                      std::shared_ptr<ChatCompletionClient> chatClient,
                                                                      AutomationExecutionProgressHandler progress = {},
                                                                      base::CancellationToken token = {}) = 0;
    // Stops whatever runs under the id; an id with nothing running does nothing. Never throws.
    virtual QCoro::Task<void> cancel(base::UUID executionID) = 0;
};

using ComputerUseAutomationClient = AIAgentAutomationClient;
using BrowserUseAutomationClient = AIAgentAutomationClient;

// A new client of the tool of `method` with the tool's default executable candidates: the
// computer-use tool for computer use and for auto, the browser-use tool for browser use. Script
// automation has an executor of its own, no agent client: asking for one throws
// AutomationClientError.
std::unique_ptr<AIAgentAutomationClient> makeAIAgentAutomationClient(keelbase::AIAutomationMethod method);

}  // namespace sonatra

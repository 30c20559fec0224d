#pragma once

#include <sonatra/automation/agent/AIAgentAutomationRunRequest.h>
#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/llm/ChatCompletionClient.h>
#include <sonatra/automation/agent/MCPServerHandshake.h>

#include <keelbase/automation/AutomationExecutionResult.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

class AIAutomationStdioMCPClient;
class AutomationAgentTranscript;
struct AutomationAgentDecision;

// Lets a language model carry out a task through a tool server: each turn the model sees the
// task, the tool names and the last six tool calls with their results, answers with one JSON
// decision, and the runner calls the one tool it chose, until the model declares the task done.
// Holds no state of a run; any number of runs may share one runner.
class AIAutomationAgentRunner {
public:
    using Environment = std::map<std::string, std::string>;

    AIAutomationAgentRunner(std::string executablePath, std::vector<std::string> executableArguments,
                            std::optional<Environment> executableEnvironment, std::shared_ptr<ChatCompletionClient> chatClient);

    // The transcript is the result's stdout, reported to `progress` after each section. Fails
    // with the tool server's or the chat client's error unchanged, AutomationClientError for a
    // reply it cannot act on or the turn cap, and base::CancellationError when `token` was
    // cancelled (checked before the first model request and after every tool result; a failure
    // while it is cancelled counts as cancellation).
    QCoro::Task<keelbase::AutomationExecutionResult> run(AIAgentAutomationRunRequest request,
                                                         AutomationExecutionProgressHandler progress = {},
                                                         base::CancellationToken token = {}) const;

    static std::string systemPrompt(keelbase::AIAutomationMethod method, const std::string& serverInstructions,
                                    const std::vector<MCPToolDescriptor>& tools, const BrowserUseAutomationOptions& options);
    static std::string userPrompt(const std::string& task, int turn, const std::deque<std::string>& observations);

private:
    struct Session;
    QCoro::Task<keelbase::AutomationExecutionResult> runSession(const AIAgentAutomationRunRequest& request, Session& session) const;
    QCoro::Task<AutomationAgentDecision> decide(const AIAgentAutomationRunRequest& request, Session& session) const;
    QCoro::Task<void> callChosenTool(const AIAgentAutomationRunRequest& request, Session& session,
                                     const AutomationAgentDecision& decision) const;
    QCoro::Task<void> activateNewTab(Session& session, std::int64_t tabID) const;
    QCoro::Task<void> finalizeIfNeeded(const AIAgentAutomationRunRequest& request, Session& session) const;

    std::string executablePath_;
    std::vector<std::string> executableArguments_;
    std::optional<Environment> executableEnvironment_;
    std::shared_ptr<ChatCompletionClient> chatClient_;
};

}  // namespace sonatra

#pragma once

#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/process/AutomationProcessRunner.h>
#include <sonatra/automation/process/ResolvedAutomationExecutable.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// The computer-use automation client: it drives the "open-computer-use" tool, for its readiness,
// for a list of planned tool calls run directly, and as the tool server of an agent run. It
// keeps no state between calls; executions are found for a cancel through the process-wide
// registries, so any instance can cancel what another started.
class ProcessComputerUseAutomationClient final : public AIAgentAutomationClient {
public:
    static constexpr const char* commandName = "open-computer-use";
    // ~/.npm-global/bin, ~/.local/bin, /opt/homebrew/bin and /usr/local/bin.
    static std::vector<std::string> defaultExecutableCandidates();

    explicit ProcessComputerUseAutomationClient(std::vector<std::string> executableCandidates = defaultExecutableCandidates());

    // Runs "-h", "doctor" and "call list_apps" and reads readiness, permissions and version from
    // their output. Never throws.
    QCoro::Task<keelbase::AutomationDependencyStatus> status() override;
    // The status: a run needs nothing started first.
    QCoro::Task<keelbase::AutomationDependencyStatus> statusForRun(base::CancellationToken token) override;
    QCoro::Task<keelbase::AutomationProposal> prepare(ComputerUseAutomationRequest request) override;
    QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal) override;
    // Passes the proposal's planned calls to "call --calls" and then ends the turn. A non-zero
    // exit or a cancel shows in the result. Throws AutomationClientError when the tool is missing
    // or the proposal holds no calls.
    QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal,
                                                         AutomationExecutionProgressHandler progress);
    // An agent run with the tool's "mcp" server.
    QCoro::Task<keelbase::AutomationExecutionResult> runAgent(AIAgentAutomationRunRequest request,
                                                              std::shared_ptr<ChatCompletionClient> chatClient,
                                                              AutomationExecutionProgressHandler progress = {},
                                                              base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::UUID executionID) override;

    const std::vector<std::string>& executableCandidates() const { return executableCandidates_; }

    // The planned calls in `text` as one compact JSON array of objects: the first candidate that
    // is such an array, or an object whose "calls" member is one; none when no candidate is.
    static std::optional<std::string> callsJSON(std::string_view text);
    // The agent's decision candidates, then the first balanced [...].
    static std::vector<std::string> jsonCandidates(std::string_view text);
    static std::optional<std::string> normalizedCallsJSON(std::string_view candidate);
    // The first substring from `opening` to its matching `closing`, counting only brackets
    // outside JSON strings; not checked to be JSON.
    static std::optional<std::string> firstBalancedJSONSubstring(std::string_view text, char opening, char closing);

private:
    QCoro::Task<std::optional<ResolvedAutomationExecutable>> resolve() const;

    std::vector<std::string> executableCandidates_;
    AutomationProcessRunner runner_;
};

}  // namespace sonatra

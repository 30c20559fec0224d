#pragma once

#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/clients/BrowserUseAutomationOptions.h>
#include <sonatra/automation/process/AutomationProcessRunner.h>
#include <sonatra/automation/process/ResolvedAutomationExecutable.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// The browser-use automation client: it drives the "open-browser-use" tool (also installed as
// "obu"), which operates Google Chrome tabs through an extension and a native messaging host,
// for its readiness, a task run directly, and as the tool server of an agent run. Its one piece
// of state is whether it has already started the browser; executions are found for a cancel
// through the process-wide registries.
class ProcessBrowserUseAutomationClient final : public AIAgentAutomationClient {
public:
    static constexpr const char* commandName = "open-browser-use";
    // The two command names under ~/.npm-global/bin, ~/.local/bin, /opt/homebrew/bin and /usr/local/bin.
    static std::vector<std::string> defaultExecutableCandidates();

    explicit ProcessBrowserUseAutomationClient(std::vector<std::string> executableCandidates = defaultExecutableCandidates());

    QCoro::Task<keelbase::AutomationDependencyStatus> status() override;
    // With `openingGoogleChrome` the browser is started first (once per instance) and a tool that
    // reports it disconnected is probed again every 0.75 s, ten times at most. Never throws: a
    // cancelled token only cuts the waits short.
    QCoro::Task<keelbase::AutomationDependencyStatus> status(bool openingGoogleChrome, base::CancellationToken token = {});
    // status(true, token).
    QCoro::Task<keelbase::AutomationDependencyStatus> statusForRun(base::CancellationToken token) override;
    QCoro::Task<keelbase::AutomationProposal> prepare(BrowserUseAutomationRequest request) override;
    QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal) override;
    // Runs the proposal's instruction with the tool's "run" in the execution's browser session,
    // then ends or finalizes that session. A non-zero exit or a cancel shows in the result.
    QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal,
                                                         AutomationExecutionProgressHandler progress,
                                                         BrowserUseAutomationOptions options);
    // An agent run with the tool's "mcp" server bound to the execution's session.
    QCoro::Task<keelbase::AutomationExecutionResult> runAgent(AIAgentAutomationRunRequest request,
                                                              std::shared_ptr<ChatCompletionClient> chatClient,
                                                              AutomationExecutionProgressHandler progress = {},
                                                              base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::UUID executionID) override;

    const std::vector<std::string>& executableCandidates() const { return executableCandidates_; }

private:
    QCoro::Task<std::optional<ResolvedAutomationExecutable>> resolve() const;
    QCoro::Task<void> openGoogleChrome(base::CancellationToken token);
    QCoro::Task<keelbase::AutomationDependencyStatus> statusWaitingForChromeStartup(base::CancellationToken token);
    QCoro::Task<keelbase::AutomationDependencyStatus> probeStatus();

    std::vector<std::string> executableCandidates_;
    AutomationProcessRunner runner_;
    std::mutex googleChromeOpenLock_;
    bool didOpenGoogleChrome_ = false;  // under the lock; never reset
};

// "mirelune-" and the execution id in lower case: ties one execution's commands to one session.
std::string browserSessionID(const base::UUID& executionID);

// The text tests of the tool's "ping" and "info" output. The first two take lower-cased text.
bool browserUseOutputIndicatesReady(std::string_view loweredText);
bool browserUseSocketIsDisconnected(std::string_view loweredText);
std::optional<std::string> nativeHostStatus(std::string_view text);
std::optional<std::string> extensionStatus(std::string_view text);
std::optional<std::string> extensionVersion(std::string_view text);
std::optional<std::string> activeSessionPath(std::string_view text);

// Starts Google Chrome (the first of its usual command names on this process's PATH) unless a
// process of this user already runs it; the browser is detached and never waited for. Nothing
// happens when no browser is installed.
void startGoogleChrome();

}  // namespace sonatra

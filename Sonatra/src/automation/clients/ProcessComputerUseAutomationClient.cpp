#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>

#include <sonatra/automation/agent/AIAutomationAgentRunner.h>
#include <sonatra/automation/agent/AIAutomationMCPProcessRegistry.h>
#include <sonatra/automation/clients/AutomationClientError.h>

#include "AutomationToolClientSupport.h"

#include <platform/Scheduler.h>
#include <platform/StandardPaths.h>

#include <base/Text.h>

namespace sonatra {

using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;
using keelbase::AutomationDependencyStatus;
using keelbase::CUAPermissionState;

std::vector<std::string> ProcessComputerUseAutomationClient::defaultExecutableCandidates() {
    const std::string home = platform::StandardPaths::home().string();
    return {home + "/.npm-global/bin/open-computer-use", home + "/.local/bin/open-computer-use",
            "/opt/homebrew/bin/open-computer-use", "/usr/local/bin/open-computer-use"};
}

ProcessComputerUseAutomationClient::ProcessComputerUseAutomationClient(std::vector<std::string> executableCandidates)
    : executableCandidates_(std::move(executableCandidates)) {}

QCoro::Task<std::optional<ResolvedAutomationExecutable>> ProcessComputerUseAutomationClient::resolve() const {
    return resolveExecutableInBackground({commandName}, executableCandidates_);
}

namespace {

// What the three probe commands say about the tool at `path`.
AutomationDependencyStatus probedStatus(const std::string& path, const AutomationProcessOutput& help,
                                        const AutomationProcessOutput& doctor, const AutomationProcessOutput& apps) {
    const std::string text = detail::combinedProbeOutput({&help, &doctor, &apps});
    const std::string lowered = base::lowercased(text);
    AutomationDependencyStatus status = AutomationDependencyStatus::unknown();
    status.accessibilityPermission = permissionState("accessibility", lowered);
    status.screenRecordingPermission = permissionState("screen recording", lowered);
    const bool missing = status.accessibilityPermission == CUAPermissionState::missing ||
                         status.screenRecordingPermission == CUAPermissionState::missing;
    status.readiness = apps.exitCode == 0       ? AutomationDependencyReadiness::ready
                       : missing                ? AutomationDependencyReadiness::needsPermissions
                       : doctor.exitCode != 0   ? AutomationDependencyReadiness::error
                                                : AutomationDependencyReadiness::ready;
    status.version = version(text);
    status.binaryPath = path;
    status.lastCheckedAt = platform::Scheduler::shared().now();
    if (status.readiness == AutomationDependencyReadiness::error) status.lastError = text;
    return status;
}

}  // namespace

QCoro::Task<AutomationDependencyStatus> ProcessComputerUseAutomationClient::status() {
    const auto tool = co_await resolve();
    if (!tool) co_return detail::notInstalledStatus();
    std::vector<std::string> helpArguments{"-h"}, doctorArguments{"doctor"}, appsArguments{"call", "list_apps"};
    auto askingHelp = runner_.run(tool->path, std::move(helpArguments), 5, tool->environment, {}, std::nullopt);
    const auto help = co_await std::move(askingHelp);
    auto checkingHealth = runner_.run(tool->path, std::move(doctorArguments), 12, tool->environment, {}, std::nullopt);
    const auto doctor = co_await std::move(checkingHealth);
    auto listingApps = runner_.run(tool->path, std::move(appsArguments), 12, tool->environment, {}, std::nullopt);
    const auto apps = co_await std::move(listingApps);
    co_return probedStatus(tool->path, help, doctor, apps);
}

QCoro::Task<AutomationDependencyStatus> ProcessComputerUseAutomationClient::statusForRun(base::CancellationToken) { return status(); }

QCoro::Task<keelbase::AutomationProposal> ProcessComputerUseAutomationClient::prepare(ComputerUseAutomationRequest request) {
    co_return keelbase::AutomationProposal{.id = request.requestID,
                                           .method = AIAutomationMethod::computerUse,
                                           .userRequest = request.userRequest,
                                           .proposedInstruction = request.userRequest,
                                           .expectedEffects = {"Operate visible desktop apps through Open Computer Use."},
                                           // The desktop gives every program of the session its windows and input.
                                           .requiredPermissions = {},
                                           .riskLevel = keelbase::AutomationRiskLevel::medium,
                                           .requiresConfirmation = false};
}

QCoro::Task<keelbase::AutomationExecutionResult> ProcessComputerUseAutomationClient::run(keelbase::AutomationProposal proposal) {
    auto running = run(std::move(proposal), {});
    co_return co_await std::move(running);
}

QCoro::Task<keelbase::AutomationExecutionResult> ProcessComputerUseAutomationClient::run(keelbase::AutomationProposal proposal,
                                                                                        AutomationExecutionProgressHandler progress) {
    const auto tool = co_await resolve();
    if (!tool) throw AutomationClientError::executableMissing(commandName);
    const auto calls = callsJSON(proposal.proposedInstruction);
    if (!calls) throw AutomationClientError::unsupportedProposal("Computer Use execution requires JSON with a calls array.");
    std::vector<std::string> callArguments{"call", "--calls", *calls}, turnEndedArguments{"turn-ended"};
    auto callingTool = runner_.run(tool->path, std::move(callArguments), std::nullopt, tool->environment,
                                   detail::directRunProgress(proposal.id, AIAutomationMethod::computerUse, progress),
                                   proposal.id);
    const auto output = co_await std::move(callingTool);
    auto running = runner_.run(tool->path, std::move(turnEndedArguments), 5, tool->environment, {}, std::nullopt);
    co_await std::move(running);
    co_return detail::directRunResult(proposal.id, AIAutomationMethod::computerUse, output);
}

QCoro::Task<keelbase::AutomationExecutionResult> ProcessComputerUseAutomationClient::runAgent(
    AIAgentAutomationRunRequest request, std::shared_ptr<ChatCompletionClient> chatClient,
    AutomationExecutionProgressHandler progress, base::CancellationToken token) {
    const auto tool = co_await resolve();
    if (!tool) throw AutomationClientError::executableMissing(commandName);
    const AIAutomationAgentRunner runner(tool->path, {"mcp"}, tool->environment, std::move(chatClient));
    auto running = runner.run(std::move(request), std::move(progress), std::move(token));
    co_return co_await std::move(running);
}

QCoro::Task<void> ProcessComputerUseAutomationClient::cancel(base::UUID executionID) {
    cancelAutomationProcesses(executionID);
    co_return;
}

}  // namespace sonatra

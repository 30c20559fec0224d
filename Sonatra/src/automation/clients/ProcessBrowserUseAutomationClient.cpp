#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>

#include <sonatra/automation/agent/AIAutomationAgentRunner.h>
#include <sonatra/automation/agent/AIAutomationMCPProcessRegistry.h>
#include <sonatra/automation/clients/AutomationClientError.h>

#include "AutomationToolClientSupport.h"

#include <platform/ChildProcess.h>
#include <platform/ExecutableFile.h>
#include <platform/ProcessTable.h>
#include <platform/Scheduler.h>
#include <platform/StandardPaths.h>

#include <base/Error.h>
#include <base/Regex.h>
#include <base/Text.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

namespace sonatra {

using namespace std::chrono_literals;
using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;
using keelbase::AutomationDependencyStatus;

namespace {

using base::contains;
using base::containsAny;

constexpr const char* shortCommandName = "obu";
constexpr int probeTimeoutSeconds = 8;
constexpr int furtherProbesWhileDisconnected = 10;
constexpr auto chromeStartupWait = 1200ms;
constexpr auto disconnectedProbeInterval = 750ms;

// The command names of Google Chrome and of the Chromium it is built from, as Debian installs them.
constexpr const char* browserCommands[] = {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"};

std::optional<std::string> firstBrowserOnPath() {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    for (const char* command : browserCommands) {
        std::string_view folders(path);
        while (!folders.empty()) {
            const std::size_t end = std::min(folders.find(':'), folders.size());
            const std::string_view folder = folders.substr(0, end);
            if (!folder.empty()) {
                const std::string candidate = (std::filesystem::path(folder) / command).string();
                if (platform::isExecutableFile(candidate)) return candidate;
            }
            folders.remove_prefix(std::min(end + 1, folders.size()));
        }
    }
    return std::nullopt;
}

// A process runs the browser when its command, or the script its interpreter runs, has the
// browser's file name.
bool browserRuns(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    for (const auto& process : platform::ProcessTable::processes()) {
        const std::size_t checked = std::min<std::size_t>(process.arguments.size(), 2);
        for (std::size_t index = 0; index < checked; ++index) {
            if (std::filesystem::path(process.arguments[index]).filename() == name) return true;
        }
    }
    return false;
}

std::optional<std::string> firstGroup(const char* pattern, std::string_view text, std::size_t group) {
    const base::Regex regex(pattern);
    const auto match = regex.firstMatch(text);
    return match ? match->group(group) : std::nullopt;
}

}  // namespace

std::string browserSessionID(const base::UUID& executionID) { return "mirelune-" + base::lowercased(executionID.uuidString()); }

bool browserUseOutputIndicatesReady(std::string_view loweredText) {
    if (containsAny(loweredText, {"not connected", "disconnected"})) return false;
    if (containsAny(loweredText, {"connected: true", "status: connected", "browser connected"})) return true;
    return contains(loweredText, "ready");
}

bool browserUseSocketIsDisconnected(std::string_view loweredText) {
    if (containsAny(loweredText, {"socket not provided", "active socket registry is unavailable", "no connectable socket"})) return true;
    return contains(loweredText, "browser") && containsAny(loweredText, {"disconnected", "not connected"});
}

std::optional<std::string> nativeHostStatus(std::string_view text) {
    const std::string lowered = base::lowercased(text);
    if (!contains(lowered, "native")) return std::nullopt;
    if (contains(lowered, "not registered")) return "Missing";
    if (containsAny(lowered, {"registered", "ok"})) return "Registered";
    if (contains(lowered, "missing")) return "Missing";
    return std::nullopt;
}

std::optional<std::string> extensionStatus(std::string_view text) {
    const std::string lowered = base::lowercased(text);
    if (!contains(lowered, "extension")) return std::nullopt;
    if (containsAny(lowered, {"connected", "enabled"})) return "Connected";
    if (containsAny(lowered, {"missing", "disabled", "not installed"})) return "Missing";
    return std::nullopt;
}

std::optional<std::string> extensionVersion(std::string_view text) {
    return firstGroup("(?i)extension(?:\\s+version)?[:\\s]+([0-9A-Za-z.\\-]+)", text, 1);
}

std::optional<std::string> activeSessionPath(std::string_view text) { return firstGroup("/tmp/open-browser-use/[^\\s]+", text, 0); }

namespace {

// What "ping" and "info" say about the tool at `path`.
AutomationDependencyStatus probedStatus(const std::string& path, const AutomationProcessOutput& ping,
                                        const AutomationProcessOutput& info) {
    const std::string text = detail::combinedProbeOutput({&ping, &info});
    const std::string lowered = base::lowercased(text);
    const bool extensionMissing = contains(lowered, "extension") && containsAny(lowered, {"missing", "not installed"});
    const bool nativeHostMissing = contains(lowered, "native") && containsAny(lowered, {"missing", "not registered"});
    AutomationDependencyStatus status = AutomationDependencyStatus::unknown();
    status.readiness = ping.exitCode == 0 || info.exitCode == 0 || browserUseOutputIndicatesReady(lowered)
                           ? AutomationDependencyReadiness::ready
                       : extensionMissing                        ? AutomationDependencyReadiness::extensionMissing
                       : nativeHostMissing                       ? AutomationDependencyReadiness::needsSetup
                       : browserUseSocketIsDisconnected(lowered) ? AutomationDependencyReadiness::browserDisconnected
                                                                 : AutomationDependencyReadiness::error;
    status.version = version(text);
    status.binaryPath = path;
    status.nativeHostStatus = nativeHostStatus(text);
    status.extensionStatus = extensionStatus(text);
    status.extensionVersion = extensionVersion(text);
    status.activeSessionPath = activeSessionPath(text);
    status.lastCheckedAt = platform::Scheduler::shared().now();
    if (status.readiness == AutomationDependencyReadiness::error) status.lastError = text;
    return status;
}

}  // namespace

void startGoogleChrome() {
    const auto browser = firstBrowserOnPath();
    if (!browser || browserRuns(*browser)) return;
    try {
        platform::ChildProcess::startDetached(*browser, {});
    } catch (const base::Error&) {
        // Ignored as a failed open would be: the probes report what the tool then says.
    }
}

std::vector<std::string> ProcessBrowserUseAutomationClient::defaultExecutableCandidates() {
    const std::string home = platform::StandardPaths::home().string();
    std::vector<std::string> candidates;
    for (const std::string& folder : {home + "/.npm-global/bin", home + "/.local/bin", std::string("/opt/homebrew/bin"),
                                     std::string("/usr/local/bin")}) {
        candidates.push_back(folder + "/" + commandName);
        candidates.push_back(folder + "/" + shortCommandName);
    }
    return candidates;
}

ProcessBrowserUseAutomationClient::ProcessBrowserUseAutomationClient(std::vector<std::string> executableCandidates)
    : executableCandidates_(std::move(executableCandidates)) {}

QCoro::Task<std::optional<ResolvedAutomationExecutable>> ProcessBrowserUseAutomationClient::resolve() const {
    return resolveExecutableInBackground({commandName, shortCommandName}, executableCandidates_);
}

QCoro::Task<AutomationDependencyStatus> ProcessBrowserUseAutomationClient::status() { return status(false); }

QCoro::Task<AutomationDependencyStatus> ProcessBrowserUseAutomationClient::status(bool openingGoogleChrome,
                                                                                  base::CancellationToken token) {
    if (!openingGoogleChrome) co_return co_await probeStatus();
    auto launchingChrome = openGoogleChrome(token);
    co_await std::move(launchingChrome);
    auto waitingForChromeStartup = statusWaitingForChromeStartup(token);
    co_return co_await std::move(waitingForChromeStartup);
}

QCoro::Task<AutomationDependencyStatus> ProcessBrowserUseAutomationClient::statusForRun(base::CancellationToken token) {
    return status(true, std::move(token));
}

QCoro::Task<void> ProcessBrowserUseAutomationClient::openGoogleChrome(base::CancellationToken token) {
    {
        std::scoped_lock guard(googleChromeOpenLock_);
        if (didOpenGoogleChrome_) co_return;
        didOpenGoogleChrome_ = true;
    }
    startGoogleChrome();
    try {
        auto pause = platform::Scheduler::shared().sleep(chromeStartupWait, token);
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
    }
}

QCoro::Task<AutomationDependencyStatus> ProcessBrowserUseAutomationClient::statusWaitingForChromeStartup(base::CancellationToken token) {
    AutomationDependencyStatus status = co_await probeStatus();
    for (int probe = 0; probe < furtherProbesWhileDisconnected && status.readiness == AutomationDependencyReadiness::browserDisconnected;
         ++probe) {
        try {
            auto pause = platform::Scheduler::shared().sleep(disconnectedProbeInterval, token);
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
        }
        status = co_await probeStatus();
    }
    co_return status;
}

QCoro::Task<AutomationDependencyStatus> ProcessBrowserUseAutomationClient::probeStatus() {
    const auto tool = co_await resolve();
    if (!tool) co_return detail::notInstalledStatus();
    std::vector<std::string> pingArguments{"ping"}, infoArguments{"info"};
    auto pinging = runner_.run(tool->path, std::move(pingArguments), probeTimeoutSeconds, tool->environment, {}, std::nullopt);
    const auto ping = co_await std::move(pinging);
    auto askingInfo = runner_.run(tool->path, std::move(infoArguments), probeTimeoutSeconds, tool->environment, {}, std::nullopt);
    const auto info = co_await std::move(askingInfo);
    co_return probedStatus(tool->path, ping, info);
}

QCoro::Task<keelbase::AutomationProposal> ProcessBrowserUseAutomationClient::prepare(BrowserUseAutomationRequest request) {
    co_return keelbase::AutomationProposal{.id = request.requestID,
                                           .method = AIAutomationMethod::browserUse,
                                           .userRequest = request.userRequest,
                                           .proposedInstruction = request.userRequest,
                                           .expectedEffects = {"Operate browser tabs through Open Browser Use."},
                                           .requiredPermissions = {"Chrome extension", "Native messaging host"},
                                           .riskLevel = keelbase::AutomationRiskLevel::medium,
                                           .requiresConfirmation = false};
}

QCoro::Task<keelbase::AutomationExecutionResult> ProcessBrowserUseAutomationClient::run(keelbase::AutomationProposal proposal) {
    auto running = run(std::move(proposal), {}, BrowserUseAutomationOptions::defaultOptions());
    co_return co_await std::move(running);
}

QCoro::Task<keelbase::AutomationExecutionResult> ProcessBrowserUseAutomationClient::run(keelbase::AutomationProposal proposal,
                                                                                       AutomationExecutionProgressHandler progress,
                                                                                       BrowserUseAutomationOptions options) {
    const auto tool = co_await resolve();
    if (!tool) throw AutomationClientError::executableMissing(commandName);
    auto launchingChrome = openGoogleChrome({});
    co_await std::move(launchingChrome);
    const std::string session = browserSessionID(proposal.id);
    std::vector<std::string> runArguments{"run", "--session-id", session, "-c", proposal.proposedInstruction};
    auto browsing = runner_.run(tool->path, std::move(runArguments), std::nullopt, tool->environment,
                                detail::directRunProgress(proposal.id, AIAutomationMethod::browserUse, progress), proposal.id);
    const auto output = co_await std::move(browsing);
    std::vector<std::string> cleanup = options.closesTabsOnFinish
                                           ? std::vector<std::string>{"finalize-tabs", "--session-id", session, "--keep", "[]"}
                                           : std::vector<std::string>{"turn-ended", "--session-id", session};
    auto cleaningUp = runner_.run(tool->path, std::move(cleanup), probeTimeoutSeconds, tool->environment, {}, std::nullopt);
    co_await std::move(cleaningUp);
    co_return detail::directRunResult(proposal.id, AIAutomationMethod::browserUse, output);
}

QCoro::Task<keelbase::AutomationExecutionResult> ProcessBrowserUseAutomationClient::runAgent(
    AIAgentAutomationRunRequest request, std::shared_ptr<ChatCompletionClient> chatClient,
    AutomationExecutionProgressHandler progress, base::CancellationToken token) {
    const auto tool = co_await resolve();
    if (!tool) throw AutomationClientError::executableMissing(commandName);
    auto launchingChrome = openGoogleChrome(token);
    co_await std::move(launchingChrome);
    const AIAutomationAgentRunner runner(tool->path, {"mcp", "--session-id", browserSessionID(request.executionID)},
                                         tool->environment, std::move(chatClient));
    auto running = runner.run(std::move(request), std::move(progress), std::move(token));
    co_return co_await std::move(running);
}

QCoro::Task<void> ProcessBrowserUseAutomationClient::cancel(base::UUID executionID) {
    cancelAutomationProcesses(executionID);
    co_return;
}

}  // namespace sonatra

#include "TerminalResultWait.h"

#include "TerminalAutomationRegistry.h"
#include "TerminalProcesses.h"

#include <sonatra/automation/process/AutomationProcessRunner.h>
#include <sonatra/automation/process/ProcessProgressHandler.h>

#include <platform/Scheduler.h>

#include <base/Error.h>

#include <chrono>

namespace sonatra {

namespace {

using namespace std::chrono_literals;

constexpr platform::Duration resultPollInterval = 250ms;
constexpr platform::Duration shellStartBound = 10s;

AutomationProcessOutput finished(const TerminalLaunchContext& context, const base::UUID& executionID, AutomationProcessOutput output) {
    TerminalAutomationRegistry::removeContext(executionID);
    removeTerminalFiles(context);
    return output;
}

// Ends the run as a cancel does and returns what it wrote so far with `note` after its errors.
AutomationProcessOutput ended(const TerminalLaunchContext& context, const base::UUID& executionID, std::int32_t exitCode,
                              const std::string& stdout, const std::string& stderr, const std::string& note) {
    TerminalAutomationRegistry::cancel(executionID);
    return finished(context, executionID, {exitCode, stdout, AutomationProcessRunner::withNote(stderr, note), std::nullopt});
}

}  // namespace

QCoro::Task<AutomationProcessOutput> waitForTerminalResult(TerminalLaunchContext context, base::UUID executionID,
                                                           AutomationExecutionProgressHandler progress, base::CancellationToken token,
                                                           std::shared_ptr<TerminalWatch> watch) {
    const auto report = progress ? processProgressHandler(executionID, keelbase::AIAutomationMethod::scriptAutomation, std::move(progress))
                                 : AutomationProgress{};
    auto& scheduler = platform::Scheduler::shared();
    std::string lastStdout, lastStderr;
    bool shellSeen = false, shellGone = false;
    while (true) {
        if (token.isCancelled()) {
            TerminalAutomationRegistry::cancel(executionID);
            co_return finished(context, executionID, {130, readTerminalFile(context.stdoutURL), "Cancelled.", std::nullopt});
        }
        std::string stdout = readTerminalFile(context.stdoutURL), stderr = readTerminalFile(context.stderrURL);
        if (report && (stdout != lastStdout || stderr != lastStderr)) report(stdout, stderr);
        lastStdout = std::move(stdout);
        lastStderr = std::move(stderr);

        std::error_code ignored;
        if (std::filesystem::exists(context.statusURL, ignored)) {
            auto result = terminalResult(context);
            // A cancel wrote 130, but the wrapper, whose command it ended, may have written over it since.
            if (!TerminalAutomationRegistry::isRegistered(executionID)) result.exitCode = 130;
            co_return finished(context, executionID, std::move(result));
        }

        const auto elapsed = scheduler.uptime() - watch->startedAt;
        if (const auto shell = wrapperShell(context.wrapperURL)) {
            shellSeen = true;
            shellGone = false;
            if (!watch->terminalPID && shell->parentPID > 1) watch->terminalPID = shell->parentPID;
        } else if (!shellSeen && std::filesystem::exists(context.pidURL, ignored)) {
            shellSeen = shellGone = true;  // it ran the command and ended between two polls
        } else if (shellSeen && shellGone) {
            co_return ended(context, executionID, 1, lastStdout, lastStderr, "The terminal window was closed before the script finished.");
        } else if (shellSeen) {
            shellGone = true;  // the status file may still be on its way: one more poll
        } else if (elapsed >= shellStartBound) {
            co_return ended(context, executionID, 1, lastStdout, lastStderr, "The terminal did not start the script.");
        }
        if (watch->timeoutSeconds && elapsed >= platform::Duration(*watch->timeoutSeconds))
            co_return ended(context, executionID, 124, lastStdout, lastStderr,
                            AutomationProcessRunner::timeoutNote("", *watch->timeoutSeconds));
        try {
            auto pause = scheduler.sleep(resultPollInterval, token);
            co_await std::move(pause);
        } catch (const base::CancellationError&) {
        }
    }
}

}  // namespace sonatra

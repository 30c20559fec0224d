#include "TerminalLaunch.h"

#include "TerminalAutomationRegistry.h"
#include "TerminalLaunchContext.h"
#include "TerminalProcesses.h"
#include "TerminalResultWait.h"

#include <sonatra/automation/scripts/TerminalOpener.h>

#include <platform/Scheduler.h>

#include <base/Error.h>

#include <chrono>
#include <vector>

namespace sonatra {

namespace {

using keelbase::ScriptAutomationTerminalApplication;
using namespace std::chrono_literals;

constexpr platform::Duration windowStartPause = 400ms;

std::vector<std::string> terminalPrograms(ScriptAutomationTerminalApplication application) {
    if (application == ScriptAutomationTerminalApplication::ghostty) return {"ghostty"};
    return defaultTerminalPrograms();
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

AutomationProcessOutput launchInITerm(std::string_view) { return {1, "", "Unable to open script in iTerm", std::nullopt}; }

AutomationProcessOutput openInTerminal(ScriptAutomationTerminalApplication terminalApplication, const std::filesystem::path& wrapper) {
    const auto names = terminalPrograms(terminalApplication);
    try {
        if (sonatra::openInTerminal(names, {"/bin/zsh", "-f", wrapper.string()})) return {0, "", "", std::nullopt};
    } catch (const base::Error& error) {
        return {127, "", error.message(), std::nullopt};
    }
    return {127, "", "No terminal application found: " + joined(names) + ".", std::nullopt};
}

QCoro::Task<AutomationProcessOutput> launchInTerminal(std::string command, std::string title,
                                                      ScriptAutomationTerminalApplication terminalApplication, base::UUID executionID,
                                                      AutomationExecutionProgressHandler progress, ScriptRunSettings settings,
                                                      base::CancellationToken token) {
    const auto context = writeTerminalWrapper(command, title, executionID, settings);
    {
        std::scoped_lock guard(TerminalAutomationRegistry::lock());
        TerminalAutomationRegistry::contexts().insert_or_assign(executionID, context);
    }
    auto& scheduler = platform::Scheduler::shared();
    auto watch = std::make_shared<TerminalWatch>(TerminalWatch{scheduler.uptime(), settings.timeoutSeconds, std::nullopt});
    const auto opened = terminalApplication == ScriptAutomationTerminalApplication::iTerm
                            ? launchInITerm("/bin/zsh -f " + shellQuoted(context.wrapperURL.string()))
                            : openInTerminal(terminalApplication, context.wrapperURL);
    if (opened.exitCode != 0) {
        TerminalAutomationRegistry::removeContext(executionID);
        co_return opened;
    }
    try {
        auto pause = scheduler.sleep(windowStartPause, token);
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
    }
    watch->terminalPID = resolveTerminalPID(context.wrapperURL);
    if (progress)
        progress({executionID, keelbase::AIAutomationMethod::scriptAutomation,
                  "Opened script in " + keelbase::displayName(terminalApplication) + ". Waiting for output...", ""});

    auto waiting = waitForTerminalResult(context, executionID, std::move(progress), token, watch);
    auto output = co_await std::move(waiting);
    if (watch->terminalPID) output.terminalWindow = {*watch->terminalPID, keelbase::bundleIdentifier(terminalApplication), title};
    co_return output;
}

}  // namespace sonatra

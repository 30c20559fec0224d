#pragma once

#include <sonatra/automation/process/AutomationProcessRunner.h>
#include <sonatra/automation/scripts/ScriptAutomationExecutor.h>

#include <keelbase/automation/AutomationScriptProposal.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace sonatra {

// Runs a proposal's command hidden, under the user's login shell ($SHELL, else /bin/zsh) with
// its output streamed to the progress callback, or visibly in a terminal through a launch
// wrapper whose result files it polls. A multi-line script goes to a private file of the
// automation folder named by the execution id, which the command reaches as $SCRIPT; the file
// is removed after the run. The options' time limit bounds both kinds of run, and their working
// folder and variables apply where the policy names them. Keeps no state of its own: runs are
// found for a cancel through the runner's and the terminal runs' registries.
class ProcessScriptAutomationExecutor final : public ScriptAutomationExecutor {
public:
    // Starts nothing: a proposal that runs the request as it stands.
    QCoro::Task<keelbase::AutomationProposal> prepare(ScriptAutomationRequest request) override;
    // Throws AutomationClientError::unsupportedProposal without a runnable command or for an
    // AppleScript one (refuseAppleScript), the folder's and the files' errors; every outcome of a
    // started run is a result, secrets masked.
    QCoro::Task<keelbase::AutomationExecutionResult> run(keelbase::AutomationProposal proposal, keelbase::ScriptAutomationOptions options,
                                                         AutomationExecutionProgressHandler progress = {},
                                                         base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::UUID executionID) override;

    // By the first tell-tale word: AppleScript, Python, Ruby, else a shell script.
    static keelbase::ScriptAutomationInterpreter inferInterpreter(std::string_view text);
    // Throws AutomationClientError::unsupportedProposal when the command or the script is
    // AppleScript: this system has no interpreter for it, so such a proposal is never offered
    // nor run.
    static void refuseAppleScript(const keelbase::AutomationScriptProposal& proposal);
    // <automation folder>/<EXECUTION-ID>.<extension>, mode 0600, written aside and renamed into place.
    static std::filesystem::path writeScript(std::string_view script, keelbase::ScriptAutomationInterpreter interpreter,
                                             const base::UUID& executionID);

private:
    AutomationProcessRunner runner;
};

}  // namespace sonatra

#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>

#include "ScriptRunSettings.h"
#include "TerminalAutomationRegistry.h"
#include "TerminalLaunch.h"
#include "models/FileErrors.h"

#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/process/AutomationDirectory.h>
#include <sonatra/automation/process/ProcessProgressHandler.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include <keelbase/automation/AutomationScriptDecoder.h>

#include <base/Text.h>

#include <cstdlib>

namespace sonatra {

namespace {

using keelbase::AIAutomationMethod;
using keelbase::ScriptAutomationInterpreter;

std::string extension(ScriptAutomationInterpreter interpreter) {
    switch (interpreter) {
    case ScriptAutomationInterpreter::appleScript: return "applescript";
    case ScriptAutomationInterpreter::bash: return "sh";
    case ScriptAutomationInterpreter::python: return "py";
    case ScriptAutomationInterpreter::ruby: return "rb";
    }
    return "sh";
}

std::string loginShell() {
    const char* shell = std::getenv("SHELL");
    return shell ? shell : "/bin/zsh";
}

// The program's own environment plus the run's variables; none (inherited) when it adds none.
std::optional<AutomationProcessRunner::Environment> hiddenRunEnvironment(const ScriptRunSettings& settings) {
    const auto variables = settings.variables();
    if (variables.empty()) return std::nullopt;
    auto environment = applicationEnvironment();
    for (const auto& [name, value] : variables) environment[name] = value;
    return environment;
}

keelbase::AutomationExecutionResult resultOf(const base::UUID& executionID, const std::string& title, const AutomationProcessOutput& output) {
    return {executionID,
            AIAutomationMethod::scriptAutomation,
            output.exitCode,
            SecretRedactor::redact(output.stdout),
            SecretRedactor::redact(output.stderr),
            std::nullopt,
            title,
            output.terminalWindow};
}

bool isMissingFolder(const std::optional<std::filesystem::path>& folder) {
    std::error_code ignored;
    return folder && !std::filesystem::is_directory(*folder, ignored);
}

void removeScript(const std::optional<std::filesystem::path>& file) {
    std::error_code ignored;
    if (file) std::filesystem::remove(*file, ignored);
}

}  // namespace

QCoro::Task<keelbase::AutomationProposal> ProcessScriptAutomationExecutor::prepare(ScriptAutomationRequest request) {
    co_return keelbase::AutomationProposal{request.requestID,
                                           AIAutomationMethod::scriptAutomation,
                                           request.userRequest,
                                           request.userRequest,
                                           {"Run the generated local automation script."},
                                           {"Local script execution"},
                                           keelbase::AutomationRiskLevel::medium,
                                           inferInterpreter(request.userRequest),
                                           request.userRequest,
                                           std::nullopt,
                                           request.requiresConfirmation};
}

keelbase::ScriptAutomationInterpreter ProcessScriptAutomationExecutor::inferInterpreter(std::string_view text) {
    const std::string lower = base::lowercased(text);
    const auto contains = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    if (contains("osascript") || contains("tell application")) return ScriptAutomationInterpreter::appleScript;
    if (contains("python") || contains("import json")) return ScriptAutomationInterpreter::python;
    if (contains("ruby") || contains("puts ")) return ScriptAutomationInterpreter::ruby;
    return ScriptAutomationInterpreter::bash;
}

void ProcessScriptAutomationExecutor::refuseAppleScript(const keelbase::AutomationScriptProposal& proposal) {
    const bool isAppleScript = inferInterpreter(proposal.command) == ScriptAutomationInterpreter::appleScript ||
                               (proposal.script && inferInterpreter(*proposal.script) == ScriptAutomationInterpreter::appleScript);
    if (!isAppleScript) return;
    throw AutomationClientError::unsupportedProposal(
        "The model proposed an AppleScript (osascript), which cannot run on Linux, so it was not run. Ask again for a shell or "
        "Python command, or adjust the Script Automation prompt.");
}

std::filesystem::path ProcessScriptAutomationExecutor::writeScript(std::string_view script, ScriptAutomationInterpreter interpreter,
                                                                   const base::UUID& executionID) {
    const auto file = automationDirectory() / (executionID.uuidString() + "." + extension(interpreter));
    writeFileAtomically(file, base::Bytes(script.begin(), script.end()));
    return file;
}

QCoro::Task<keelbase::AutomationExecutionResult> ProcessScriptAutomationExecutor::run(keelbase::AutomationProposal proposal,
                                                                                      keelbase::ScriptAutomationOptions options,
                                                                                      AutomationExecutionProgressHandler progress,
                                                                                      base::CancellationToken token) {
    const auto runnable =
        keelbase::AutomationScriptDecoder::runnableProposal(proposal.script.value_or(proposal.proposedInstruction), true);
    if (!runnable) throw AutomationClientError::unsupportedProposal("Script Automation did not produce an executable command.");
    refuseAppleScript(*runnable);

    auto settings = ScriptRunSettings::from(options);
    AutomationProcessOutput output;
    if (isMissingFolder(settings.workingDirectory)) {
        output.exitCode = 127;
        output.stderr = "Working directory does not exist: " + settings.workingDirectory->string();
        co_return resultOf(proposal.id, runnable->title, output);
    }
    if (runnable->script && !runnable->script->empty())
        settings.scriptPath = writeScript(*runnable->script, inferInterpreter(*runnable->script), proposal.id);
    if (options.executionPresentation == keelbase::AutomationExecutionPresentation::terminal) {
        auto launch = launchInTerminal(runnable->command, runnable->title, options.terminalApplication, proposal.id, progress, settings, token);
        output = co_await std::move(launch);
    } else {
        auto reports = progress ? processProgressHandler(proposal.id, AIAutomationMethod::scriptAutomation, progress) : AutomationProgress{};
        // "-l", since dash, the shell Debian gives new accounts, refuses "--login".
        std::vector<std::string> arguments{"-l", "-c", runnable->command};
        std::optional<std::string> folder;
        if (settings.workingDirectory) folder = settings.workingDirectory->string();
        auto hiddenRun = runner.run(loginShell(), std::move(arguments), settings.timeoutSeconds, hiddenRunEnvironment(settings),
                                    std::move(reports), proposal.id, std::move(folder));
        output = co_await std::move(hiddenRun);
    }
    removeScript(settings.scriptPath);
    co_return resultOf(proposal.id, runnable->title, output);
}

QCoro::Task<void> ProcessScriptAutomationExecutor::cancel(base::UUID executionID) {
    AutomationProcessRunner::cancel(executionID);
    TerminalAutomationRegistry::cancel(executionID);
    co_return;
}

}  // namespace sonatra

#include "TerminalLaunchContext.h"

#include "models/FileErrors.h"

#include <sonatra/automation/process/AutomationDirectory.h>
#include <sonatra/automation/scripts/TerminalRunFiles.h>

#include <base/FileContents.h>
#include <base/Utf8.h>

namespace sonatra {

namespace {

std::string separator() {
    std::string rule;
    for (int i = 0; i < 40; ++i) rule += "\u2500";
    return "print -nP -- \"\\e[2m" + rule + "\\e[0m\\n\"";
}

// The lines that the user's options add at the start of the subshell.
std::string runSettingLines(const ScriptRunSettings& settings) {
    std::string lines;
    for (const auto& [name, value] : settings.variables()) lines += "export " + name + "=" + shellQuoted(value) + "\n";
    if (settings.workingDirectory) lines += "cd -- " + shellQuoted(settings.workingDirectory->string()) + " || exit 127\n";
    return lines;
}

}  // namespace

TerminalLaunchContext TerminalLaunchContext::inDirectory(const std::filesystem::path& directory, const base::UUID& executionID) {
    const std::string id = executionID.uuidString();
    return {directory / (id + "-launch.command"), directory / (id + "-stdout.log"), directory / (id + "-stderr.log"),
            directory / (id + "-status.txt"), directory / (id + "-pid.txt")};
}

std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string terminalWrapperText(std::string_view command, std::string_view title, const TerminalLaunchContext& context,
                                const ScriptRunSettings& settings) {
    std::string text;
    text += "#!/bin/zsh -f\n";
    text += "stdout_path=" + shellQuoted(context.stdoutURL.string()) + "\n";
    text += "stderr_path=" + shellQuoted(context.stderrURL.string()) + "\n";
    text += "status_path=" + shellQuoted(context.statusURL.string()) + "\n";
    text += "pid_path=" + shellQuoted(context.pidURL.string()) + "\n";
    text += ": > \"$stdout_path\"\n";
    text += ": > \"$stderr_path\"\n";
    text += "clear\n";
    text += "print -r -- \"Mirelune Script Automation\"\n";
    text += "print -r -- \"Started: $(date)\"\n";
    text += "print -r -- \"\"\n";
    // printf's %s writes its argument raw, so nothing of the title is expanded or interpreted.
    text += "printf '\\033[1m\\033[38;5;10m  %s  \\033[0m\\n' " + shellQuoted(title) + "\n";
    text += separator() + "\n";
    text += "print -r -- \"\"\n";
    text += "(\n";
    text += runSettingLines(settings);
    text += std::string(command) + "\n";
    text += ") > >(/usr/bin/tee \"$stdout_path\") 2> >(/usr/bin/tee \"$stderr_path\" >&2) &\n";
    text += "child_pid=$!\n";
    text += "print -r -- \"$child_pid\" > \"$pid_path\"\n";
    text += "wait \"$child_pid\"\n";
    text += "exit_status=$?\n";
    text += "# Process substitutions (`tee`) can still be flushing after the command\n";
    text += "# exits. Wait for them before publishing the completion marker so the\n";
    text += "# final result always sees the complete stdout/stderr files.\n";
    text += "wait\n";
    text += "rm -f \"$pid_path\"\n";
    text += "print -r -- \"$exit_status\" > \"$status_path\"\n";
    text += "print -r -- \"\"\n";
    text += "print -r -- \"Mirelune automation exited with status $exit_status.\"\n";
    text += "print -r -- \"Press Return to close this window.\"\n";
    text += "read '?'\n";
    text += "exit $exit_status";
    return text;
}

TerminalLaunchContext writeTerminalWrapper(std::string_view command, std::string_view title, const base::UUID& executionID,
                                           const ScriptRunSettings& settings) {
    const auto context = TerminalLaunchContext::inDirectory(automationDirectory(), executionID);
    std::error_code ignored;
    for (const auto* stale : {&context.stdoutURL, &context.stderrURL, &context.statusURL, &context.pidURL})
        std::filesystem::remove(*stale, ignored);
    const std::string text = terminalWrapperText(command, title, context, settings);
    writeFileAtomically(context.wrapperURL, base::Bytes(text.begin(), text.end()));
    std::error_code error;
    std::filesystem::permissions(context.wrapperURL, std::filesystem::perms(0755), std::filesystem::perm_options::replace, error);
    if (error) throw fileError(error.value());
    return context;
}

std::string readTerminalFile(const std::filesystem::path& path) {
    const auto bytes = base::readFileIfReadable(path);
    return bytes ? base::utf8Text(*bytes).value_or("") : std::string();
}

AutomationProcessOutput terminalResult(const TerminalLaunchContext& context) {
    return {terminalExitStatus(readTerminalFile(context.statusURL)), readTerminalFile(context.stdoutURL), readTerminalFile(context.stderrURL), std::nullopt};
}

void removeTerminalFiles(const TerminalLaunchContext& context) {
    std::error_code ignored;
    for (const auto* file : {&context.wrapperURL, &context.stdoutURL, &context.stderrURL, &context.statusURL, &context.pidURL})
        std::filesystem::remove(*file, ignored);
}

}  // namespace sonatra

#pragma once

#include "ScriptRunSettings.h"

#include <sonatra/automation/process/AutomationProcessOutput.h>

#include <base/UUID.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace sonatra {

// The files of one run in an outside terminal, all in the automation folder and named by the
// run's execution id: the zsh launch wrapper that runs the command in the window, the two
// output copies, the status file (the completion marker, written last) and the file with the
// pid of the subshell that runs the command.
struct TerminalLaunchContext {
    std::filesystem::path wrapperURL;
    std::filesystem::path stdoutURL;
    std::filesystem::path stderrURL;
    std::filesystem::path statusURL;
    std::filesystem::path pidURL;

    static TerminalLaunchContext inDirectory(const std::filesystem::path& directory, const base::UUID& executionID);

    friend bool operator==(const TerminalLaunchContext&, const TerminalLaunchContext&) = default;
};

// A single-quoted shell word that stands for exactly `text`.
std::string shellQuoted(std::string_view text);

// The wrapper program: heading, the title shown raw, the command in a background subshell whose
// streams are copied to the window and to their files, then the status file and a wait for Return.
std::string terminalWrapperText(std::string_view command, std::string_view title, const TerminalLaunchContext& context,
                                const ScriptRunSettings& settings);

// Writes the wrapper (mode 0755) into the automation folder after removing the run's stale
// result files; throws the folder's or the file's error.
TerminalLaunchContext writeTerminalWrapper(std::string_view command, std::string_view title, const base::UUID& executionID,
                                           const ScriptRunSettings& settings);

// The status file's number (1 when it holds none that fits 32 bits) and both outputs, unredacted.
AutomationProcessOutput terminalResult(const TerminalLaunchContext& context);

// The whole file as UTF-8; empty when missing, unreadable or not UTF-8.
std::string readTerminalFile(const std::filesystem::path& path);

// Removes the run's five files once its result is read: the outputs are unmasked.
void removeTerminalFiles(const TerminalLaunchContext& context);

}  // namespace sonatra

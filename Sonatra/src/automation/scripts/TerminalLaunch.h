#pragma once

#include "ScriptRunSettings.h"

#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/process/AutomationProcessOutput.h>

#include <keelbase/automation/ScriptAutomationOptions.h>

#include <base/CancellationToken.h>
#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <string>
#include <string_view>

namespace sonatra {

// Runs the command visibly: writes the launch wrapper, registers the run, opens the wrapper in
// the chosen terminal, reports that it was opened and waits for the result files. The result
// carries the terminal's window when its process was found. Throws only the wrapper's file
// errors; a terminal that cannot be opened ends the run at once with the opener's output.
QCoro::Task<AutomationProcessOutput> launchInTerminal(std::string command, std::string title,
                                                      keelbase::ScriptAutomationTerminalApplication terminalApplication,
                                                      base::UUID executionID, AutomationExecutionProgressHandler progress,
                                                      ScriptRunSettings settings, base::CancellationToken token);

// There is no iTerm on this system: always the failure of a window that could not be opened.
AutomationProcessOutput launchInITerm(std::string_view command);

// Starts the terminal detached with "-e /bin/zsh -f <wrapper>": 0 once started, 127 with the
// launch error or, when no terminal of the case is on PATH, the names looked for.
AutomationProcessOutput openInTerminal(keelbase::ScriptAutomationTerminalApplication terminalApplication,
                                       const std::filesystem::path& wrapper);

}  // namespace sonatra

#pragma once

#include <string>
#include <vector>

namespace sonatra {

// The terminal programs of this desktop, in the order they are tried: Debian's
// default-terminal alternative, then xterm. Every one of them takes "-e" and a command.
const std::vector<std::string>& defaultTerminalPrograms();

// Starts the first of `programs` found on PATH, detached, with "-e" followed by `command` (a
// program and its arguments, each passed as it is). False when none of them is on PATH; throws
// base::Error with the start error when the one found cannot be started.
bool openInTerminal(const std::vector<std::string>& programs, const std::vector<std::string>& command);

}  // namespace sonatra

#pragma once

#include <string>
#include <string_view>

namespace keelbase {

// How the computer-use driver is installed from a terminal window.
namespace CUADriverInstallGuide {

std::string installSummary();
// A shell command line that downloads the installer into a private temporary file, checks its
// SHA-256 digest against the one the build was configured with and runs it only on a match.
// Without a configured address and digest it only reports that and fails.
std::string installCommand();
// The same command for a given installer address and expected SHA-256 digest (hexadecimal).
std::string installCommand(std::string_view installerURL, std::string_view sha256);
// A shell command line that opens the desktop's default terminal (x-terminal-emulator) and runs
// `command` there through sh, whatever quotes and backslashes it holds.
std::string terminalCommand(std::string_view command);

}  // namespace CUADriverInstallGuide

}  // namespace keelbase

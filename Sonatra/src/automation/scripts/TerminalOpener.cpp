#include <sonatra/automation/scripts/TerminalOpener.h>

#include <sonatra/automation/process/ExecutableSearch.h>

#include <platform/ChildProcess.h>
#include <platform/ExecutableFile.h>

#include <cstdlib>
#include <optional>

namespace sonatra {

namespace {

std::optional<std::string> terminalOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    for (const auto& candidate : executableSearchPaths(name, {}, {{"PATH", path ? path : ""}}))
        if (platform::isExecutableFile(candidate)) return candidate;
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& defaultTerminalPrograms() {
    static const std::vector<std::string> programs{"x-terminal-emulator", "xterm"};
    return programs;
}

bool openInTerminal(const std::vector<std::string>& programs, const std::vector<std::string>& command) {
    for (const std::string& name : programs) {
        const auto program = terminalOnPath(name);
        if (!program) continue;
        std::vector<std::string> arguments{"-e"};
        arguments.insert(arguments.end(), command.begin(), command.end());
        platform::ChildProcess::startDetached(*program, arguments);
        return true;
    }
    return false;
}

}  // namespace sonatra

#include "TerminalProcesses.h"

#include <algorithm>

namespace sonatra {

namespace {

bool isZsh(const std::string& program) {
    const auto name = std::filesystem::path(program).filename().string();
    return name == "zsh" || name == "-zsh";
}

}  // namespace

std::optional<platform::ProcessTableEntry> wrapperShell(const std::filesystem::path& wrapper) {
    const std::string path = wrapper.string();
    for (auto& process : platform::ProcessTable::processes()) {
        const auto& arguments = process.arguments;
        if (arguments.size() > 1 && isZsh(arguments.front()) && std::find(arguments.begin() + 1, arguments.end(), path) != arguments.end())
            return std::move(process);
    }
    return std::nullopt;
}

std::optional<std::int32_t> resolveTerminalPID(const std::filesystem::path& wrapper) {
    const auto shell = wrapperShell(wrapper);
    if (!shell || shell->parentPID <= 1) return std::nullopt;
    return shell->parentPID;
}

}  // namespace sonatra

#pragma once

#include <platform/ProcessTable.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sonatra {

// The zsh process of this user that runs the wrapper (the wrapper's path is among its arguments).
std::optional<platform::ProcessTableEntry> wrapperShell(const std::filesystem::path& wrapper);

// The terminal that runs the wrapper: the parent of its shell, which is also the process that
// owns the window (an xterm, or the server process of terminals that keep one).
std::optional<std::int32_t> resolveTerminalPID(const std::filesystem::path& wrapper);

}  // namespace sonatra

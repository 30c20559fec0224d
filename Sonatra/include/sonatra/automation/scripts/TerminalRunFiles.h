#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sonatra {

// The two result files a terminal run's wrapper writes, read from their text. Both are written
// by a shell in the user's window, so anything may stand in them.

// The status file: its text trimmed of blanks and line ends, as a decimal 32-bit number with an
// optional sign; 1 when it is empty, no number or out of range.
std::int32_t terminalExitStatus(std::string_view statusFileText);

// The process-id file: its text trimmed, as a decimal 32-bit number; only a number above 0.
std::optional<std::int32_t> terminalProcessID(std::string_view pidFileText);

}  // namespace sonatra

#pragma once

#include <string_view>

namespace base {

// "Mirelune: <message>" on standard output.
void log(std::string_view message);
// The line as it stands, through the same writer, for lines that carry their own prefix.
void logLine(std::string_view line);
// The environment variable that switches the debug trace on: set to anything but empty or "0".
inline constexpr const char* debugLogSwitch = "MIRELUNE_DEBUG";
// "MireluneDebug: <message>" on standard output while the debug switch is on; else nothing.
void writeToDebugLog(std::string_view message);

}  // namespace base

#pragma once

#include <string_view>

namespace base {

// "Mirelune: <message>" on standard output.
void log(std::string_view message);
// The line as it stands, through the same writer, for lines that carry their own prefix.
void logLine(std::string_view line);
// "MireluneDebug: <message>" on standard output.
void writeToDebugLog(std::string_view message);

}  // namespace base

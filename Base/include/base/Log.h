#pragma once

#include <string_view>

namespace base {

// "Mirelune: <message>" on standard output.
void log(std::string_view message);
// "MireluneDebug: <message>" on standard output.
void writeToDebugLog(std::string_view message);

}  // namespace base

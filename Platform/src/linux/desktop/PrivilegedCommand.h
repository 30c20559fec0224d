#pragma once

#include <platform/PrivilegedRunner.h>

#include <string>
#include <vector>

namespace platform::detail {

// Runs `command` (the program, then its arguments) to its end with its output discarded and its
// error output kept; any thread, no event loop. Throws base::Error of domain "PrivilegedRunner"
// with the launch error when the program cannot start.
PrivilegedRunResult runPrivilegedCommand(const std::vector<std::string>& command);

}  // namespace platform::detail

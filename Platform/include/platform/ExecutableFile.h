#pragma once

#include <string>

namespace platform {

// True for a regular file, symbolic links followed, that the process may execute.
bool isExecutableFile(const std::string& path);

}  // namespace platform

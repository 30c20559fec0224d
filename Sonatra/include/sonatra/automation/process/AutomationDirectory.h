#pragma once

#include <filesystem>

namespace sonatra {

// The folder of the script runs' files: scripts, launch wrappers and their result files. It is
// the user's alone (mode 0700, created when missing); throws base::Error, naming the path, when
// what stands there is a symbolic link, another user's or open to others.
std::filesystem::path automationDirectory();

}  // namespace sonatra

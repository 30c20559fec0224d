#pragma once

#include <filesystem>
#include <string>

namespace mirelune {

// How this copy of the program came to be, which says how it is updated: built in a checkout's
// build tree (a `bin/` beside the tree's CMakeCache.txt), or installed under a prefix.
struct ProgramInstallation {
    enum class Kind { checkout, prefix };
    Kind kind = Kind::prefix;
    std::filesystem::path directory;  // the checkout's root, or the prefix

    friend bool operator==(const ProgramInstallation&, const ProgramInstallation&) = default;

    // From the folder that holds the program's executable.
    static ProgramInstallation of(const std::filesystem::path& executableDirectory);
};

}  // namespace mirelune

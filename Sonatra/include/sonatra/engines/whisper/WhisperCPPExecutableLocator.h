#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// Finds the whisper.cpp tool ("whisper-cli", "whisper-cpp" or "main", in that order): the
// explicit file, the copies shipped with the program, the absolute folders of PATH and the
// fixed folders (folders before names), then the versioned package installs, newest first.
// A candidate counts when it is an executable regular file. Searches again at every call.
struct WhisperCPPExecutableLocator {
    std::optional<std::filesystem::path> explicitExecutableURL;
    std::map<std::string, std::string> environment;  // only PATH is read
    std::filesystem::path bundledFolder;             // the program's own copies
    std::vector<std::filesystem::path> searchFolders;  // after PATH
    std::vector<std::filesystem::path> installRoots;   // each holds <version>/bin/<tool>

    // The program's locator: this process's environment, its libexec folder, the system's
    // folders and the package manager's roots under /home/linuxbrew and $HOME.
    static WhisperCPPExecutableLocator standard(std::optional<std::filesystem::path> explicitExecutableURL = std::nullopt);

    std::optional<std::filesystem::path> executableURL() const;
};

}  // namespace sonatra

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::install {

// The folder an installer command installs under. The installed command takes none: it installs
// under "/". Its test build (compiled with MIRELUNE_INSTALLER_TAKES_ROOT, built beside it and
// never installed) takes an absolute one as its first argument, so tests install into a folder
// of their own, and makes it when it is missing. None for a test build's missing or relative root.
inline std::optional<std::filesystem::path> takeInstallRoot([[maybe_unused]] std::vector<std::string_view>& arguments) {
#ifdef MIRELUNE_INSTALLER_TAKES_ROOT
    if (arguments.empty() || std::filesystem::path(arguments.front()).is_relative()) return std::nullopt;
    std::filesystem::path root(arguments.front());
    arguments.erase(arguments.begin());
    std::error_code ignored;  // a root that cannot be made is refused when it is opened
    std::filesystem::create_directories(root, ignored);
    return root;
#else
    return "/";
#endif
}

}  // namespace platform::install

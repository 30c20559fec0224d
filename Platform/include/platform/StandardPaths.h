#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// The XDG base-directory rules in one place. A variable counts only when it holds an absolute
// path; otherwise the $HOME default is used, and without $HOME the passwd entry's home.
namespace StandardPaths {

std::filesystem::path home();
std::filesystem::path dataHome();    // $XDG_DATA_HOME or ~/.local/share
std::filesystem::path configHome();  // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path stateHome();   // $XDG_STATE_HOME or ~/.local/state
std::filesystem::path cacheHome();   // $XDG_CACHE_HOME or ~/.cache
std::optional<std::filesystem::path> runtimeDirectory();  // $XDG_RUNTIME_DIR when absolute

// Creates every missing folder of `directory` with mode 0700, so that what the program keeps
// there is the user's alone whatever the umask; folders that exist are left as they are.
// Sets `error` to the system's reason when a folder cannot be made.
void createPrivateDirectories(const std::filesystem::path& directory, std::error_code& error);

// A folder of the user's own, mode 0700, created when missing: <runtime dir>/<name>, or
// <cache home>/<name> without a runtime dir. Throws base::Error when the path exists and is
// not a directory owned by the user, or cannot be created.
std::filesystem::path privateTemporaryDirectory(std::string_view name);

}  // namespace StandardPaths

}  // namespace platform

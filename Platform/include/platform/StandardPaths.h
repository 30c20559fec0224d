#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// The XDG base-directory rules in one place. A variable counts only when it holds an absolute
// path; otherwise the $HOME default is used, and without $HOME the passwd entry's home.
class StandardPaths {
public:
    static std::filesystem::path home();
    static std::filesystem::path dataHome();    // $XDG_DATA_HOME or ~/.local/share
    static std::filesystem::path configHome();  // $XDG_CONFIG_HOME or ~/.config
    static std::filesystem::path stateHome();   // $XDG_STATE_HOME or ~/.local/state
    static std::filesystem::path cacheHome();   // $XDG_CACHE_HOME or ~/.cache
    static std::optional<std::filesystem::path> runtimeDirectory();  // $XDG_RUNTIME_DIR when absolute

    // Creates every missing folder of `directory` with mode 0700, so that what the program keeps
    // there is the user's alone whatever the umask; folders that exist are left as they are.
    // Sets `error` to the system's reason when a folder cannot be made.
    static void createPrivateDirectories(const std::filesystem::path& directory, std::error_code& error);

    // A folder of the user's own, mode 0700, created when missing: <runtime dir>/<name>, or
    // <cache home>/<name> without a runtime dir. Throws base::Error when the path exists and is
    // not a directory owned by the user, or cannot be created.
    static std::filesystem::path privateTemporaryDirectory(std::string_view name);
};

}  // namespace platform

/*
 * Resolves the user's base folders from the environment, with fallbacks under the home folder, and
 * creates private ones. privateTemporaryDirectory() builds on the rest: it picks a parent, creates
 * it if needed, and returns a folder in it only after checking its type, owner and permissions.
 */
#include <platform/StandardPaths.h>

#include <base/Error.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A relative path counts as unset, just like an empty value, so that no result depends on the
// working directory.
std::optional<std::filesystem::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path underHome(const char* variable, const char* fallback) {
    if (auto path = absoluteVariable(variable)) return *path;
    return StandardPaths::home() / fallback;
}

[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& reason) {
    throw base::Error("StandardPaths", 1, "The private folder " + path.string() + " " + reason + ".");
}

}  // namespace

std::filesystem::path StandardPaths::home() {
    if (auto path = absoluteVariable("HOME")) return *path;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to give, hence the fixed size. The entry's strings
    // live in this buffer, and the returned path copies them before it goes.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

std::filesystem::path StandardPaths::dataHome() { return underHome("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path StandardPaths::configHome() { return underHome("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path StandardPaths::stateHome() { return underHome("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path StandardPaths::cacheHome() { return underHome("XDG_CACHE_HOME", ".cache"); }

void StandardPaths::createPrivateDirectories(const std::filesystem::path& directory, std::error_code& error) {
    error.clear();
    std::filesystem::path prefix;
    // Creates one level at a time: "/a/b" tries "/", "/a" and "/a/b". Folders that exist keep
    // their permissions.
    for (const auto& component : directory) {
        prefix /= component;
        if (::mkdir(prefix.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error.assign(errno, std::generic_category());
        return;
    }
    // mkdir also reports EEXIST for a plain file, so the final path is checked to be a folder.
    if (!std::filesystem::is_directory(directory, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
}

std::optional<std::filesystem::path> StandardPaths::runtimeDirectory() { return absoluteVariable("XDG_RUNTIME_DIR"); }

std::filesystem::path StandardPaths::privateTemporaryDirectory(std::string_view name) {
    const std::filesystem::path parent = runtimeDirectory().value_or(cacheHome());
    const std::filesystem::path path = parent / std::string(name);

    std::error_code error;
    // If the parent still does not exist, the mkdir below fails and its reason is the one thrown.
    createPrivateDirectories(parent, error);
    if (::mkdir(path.c_str(), 0700) == 0) {
        // Ours and new: make sure the umask did not take the owner's own bits.
        ::chmod(path.c_str(), 0700);
    } else if (errno != EEXIST) {
        refuse(path, std::string("cannot be created: ") + std::strerror(errno));
    }

    // Whatever was there before is checked, never repaired: it may be someone else's.
    struct stat status {};
    // lstat looks at the path itself; stat would follow a link, and the test for one could not
    // succeed.
    if (::lstat(path.c_str(), &status) != 0) refuse(path, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISLNK(status.st_mode)) refuse(path, "is a symbolic link");
    if (!S_ISDIR(status.st_mode)) refuse(path, "is not a folder");
    if (status.st_uid != ::geteuid()) refuse(path, "belongs to another user");
    // Any group or other bit refuses the folder: 0750 leaves 050 under the mask, 0700 leaves 0.
    if ((status.st_mode & 077) != 0) refuse(path, "is open to other users");
    return path;
}

}  // namespace platform

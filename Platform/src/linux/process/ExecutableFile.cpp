/*
 * Tells whether a path can be run, finds a program by name through PATH, and builds command lines
 * for helper programs in libexec. The helpers are located from the running binary's own path, not
 * from the working directory: for /usr/bin/app they are in /usr/libexec/mirelune.
 */
#include <platform/ExecutableFile.h>

#include <cstdlib>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isExecutableFile(const std::string& path) {
    // The regular-file test matters because a folder also passes access with X_OK; stat follows
    // symbolic links, so a link to a program counts.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> executableOnPath(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') return isExecutableFile(name) ? std::optional(name) : std::nullopt;
    // A relative name with a slash is refused, not resolved against the working directory.
    if (name.find('/') != std::string::npos) return std::nullopt;
    const char* variable = std::getenv("PATH");
    std::string_view folders = variable ? variable : "";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const auto folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
        if (folder.empty()) continue;
        const std::string candidate = std::string(folder) + "/" + name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path libexecProgramPath(std::string_view name) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / ".." / "libexec" / "mirelune" / name).lexically_normal();
}

std::vector<std::string> installerCommandLine(std::string_view name, const std::filesystem::path& root) {
    const std::filesystem::path absolute = std::filesystem::absolute(root).lexically_normal();
    // For "/" the helper runs without arguments; for a root such as /mnt, the "-under-root" helper
    // runs with /mnt as its only argument.
    if (absolute == "/") return {libexecProgramPath(name).string()};
    return {libexecProgramPath(std::string(name) + "-under-root").string(), absolute.string()};
}

}  // namespace platform

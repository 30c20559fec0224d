#include <base/Resources.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace base {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> executableDirectory() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return std::nullopt;
    return executable.parent_path();
}

// The folders that may hold a library's resources, most specific first.
std::vector<fs::path> candidateDirectories(std::string_view library) {
    std::vector<fs::path> directories;
    if (const char* override = std::getenv("MIRELUNE_RESOURCES_DIR"); override && *override)
        directories.push_back(fs::path(override) / library);
    if (auto executable = executableDirectory())
        directories.push_back(*executable / ".." / "share" / "mirelune" / library);
    directories.push_back(fs::path(MIRELUNE_INSTALL_SHARE_DIR) / library);
    return directories;
}

}  // namespace

std::optional<fs::path> Resources::path(std::string_view library, std::string_view name) {
    for (const auto& directory : candidateDirectories(library)) {
        std::error_code error;
        fs::path candidate = directory / name;
        if (fs::exists(candidate, error)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::directory(std::string_view library) {
    for (const auto& directory : candidateDirectories(library)) {
        std::error_code error;
        if (fs::is_directory(directory, error)) return directory.lexically_normal();
    }
    return std::nullopt;
}

}  // namespace base

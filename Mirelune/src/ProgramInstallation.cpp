#include <mirelune/ProgramInstallation.h>

#include <fstream>
#include <string_view>

namespace mirelune {

namespace {

// The source folder a CMake build tree was configured from, or the tree itself when its cache
// does not say.
std::filesystem::path sourceDirectoryOf(const std::filesystem::path& tree) {
    constexpr std::string_view key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    std::ifstream cache(tree / "CMakeCache.txt");
    for (std::string line; std::getline(cache, line);)
        if (line.starts_with(key)) return line.substr(key.size());
    return tree;
}

}  // namespace

ProgramInstallation ProgramInstallation::of(const std::filesystem::path& executableDirectory) {
    const std::filesystem::path parent = executableDirectory.lexically_normal().parent_path();
    std::error_code error;
    if (std::filesystem::is_regular_file(parent / "CMakeCache.txt", error)) return {Kind::checkout, sourceDirectoryOf(parent)};
    return {Kind::prefix, parent};
}

}  // namespace mirelune

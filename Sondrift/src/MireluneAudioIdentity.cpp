#include <sondrift/MireluneAudioIdentity.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace sondrift {
namespace {

bool isProtectedFileOfRoot(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == 0 &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

template <std::size_t N>
bool areProtectedFilesOfRoot(const std::filesystem::path& root, const std::string_view (&paths)[N]) {
    return std::all_of(std::begin(paths), std::end(paths),
                       [&](std::string_view path) { return isProtectedFileOfRoot(root / std::filesystem::path(path).relative_path()); });
}

bool isPrivateFolderOfTheUser(const char* path) {
    struct stat status {};
    return path && path[0] == '/' && ::lstat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

std::filesystem::path MireluneAudioIdentity::sharedMemoryFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!isPrivateFolderOfTheUser(runtime)) return sharedMemoryFilePath;
    return std::filesystem::path(runtime) / sharedMemoryFileName;
}

bool MireluneAudioIdentity::isDriverInstalled(const std::filesystem::path& root) { return areProtectedFilesOfRoot(root, driverPaths); }

bool MireluneAudioIdentity::areDropInsInstalled(const std::filesystem::path& root) { return areProtectedFilesOfRoot(root, dropInPaths); }

}  // namespace sondrift

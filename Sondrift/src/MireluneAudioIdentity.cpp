#include <sondrift/MireluneAudioIdentity.h>

#include <sys/stat.h>

namespace sondrift {
namespace {

bool isProtectedFileOfRoot(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == 0 &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool MireluneAudioIdentity::isDriverInstalled(const std::filesystem::path& root) {
    const auto under = [&root](std::string_view path) { return root / std::filesystem::path(path).relative_path(); };
    return isProtectedFileOfRoot(under(installPath)) && isProtectedFileOfRoot(under(modulePath));
}

}  // namespace sondrift

#include <platform/install/TargetFolder.h>

#include <platform/install/StagedFile.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::install {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuseFolder(const fs::path& path, const std::string& what) { throw Refusal(path.string() + ": " + what); }

// `name` inside `at`, made when it is missing; a link there is refused, not followed.
int openOrMakeFolder(int at, const fs::path& name, const fs::path& shown) {
    if (name == "..") refuseFolder(shown, "is not a folder the install may write to");
    for (;;) {
        const int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) return fd;
        if (errno == ENOENT && (::mkdirat(at, name.c_str(), 0755) == 0 || errno == EEXIST)) continue;
        struct stat status {};
        if (errno == ELOOP || (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)))
            refuseFolder(shown, "is a symbolic link, not a folder the install may write to");
        if (errno == ENOTDIR) refuseFolder(shown, "is not a folder");
        refuseFolder(shown, std::string("cannot be opened: ") + std::strerror(errno));
    }
}

}  // namespace

TargetFolder::TargetFolder(const fs::path& root, const fs::path& relative)
    : TargetFolder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), root, relative) {}

TargetFolder::TargetFolder(const TargetFolder& parent, const fs::path& relative)
    : TargetFolder(::openat(parent.fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), parent.path_, relative) {}

TargetFolder::TargetFolder(int opened, fs::path shown, const fs::path& relative) : path_(std::move(shown)), fd_(opened) {
    if (fd_ < 0) refuseFolder(path_, std::string("cannot be opened: ") + std::strerror(errno));
    for (const fs::path& name : relative) {
        if (name.empty() || name == "." || name == "/") continue;
        path_ /= name;
        int next = -1;
        try {
            next = openOrMakeFolder(fd_, name, path_);
        } catch (...) {
            ::close(fd_);
            throw;
        }
        ::close(std::exchange(fd_, next));
    }
}

TargetFolder::~TargetFolder() {
    if (fd_ >= 0) ::close(fd_);
}

TargetFolder::TargetFolder(TargetFolder&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

fs::path TargetFolder::entry(const fs::path& name) const { return fs::path("/proc/self/fd") / std::to_string(fd_) / name; }

}  // namespace platform::install

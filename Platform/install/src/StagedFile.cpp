#include <platform/install/StagedFile.h>

#include <QCryptographicHash>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::install {
namespace {

namespace fs = std::filesystem;

// Far above any file an installer copies; a larger source is not one of them and would only fill the disk.
constexpr off_t largestFile = 64 << 20;

[[noreturn]] void refuse(const fs::path& path, const std::string& why) { throw Refusal(path.string() + ": " + why); }

[[noreturn]] void refuseWithErrno(const fs::path& path, const std::string& what) { refuse(path, what + ": " + std::strerror(errno)); }

// Closes a descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Why `name` in the folder `at` did not open: a link at it (ELOOP at the file's own name,
// ENOTDIR where a folder of the way was asked for), something else, or a failure of the system.
[[noreturn]] void refuseOpen(const fs::path& path, int at, const fs::path& name, const ExpectedFile& expected) {
    const int failure = errno;
    struct stat status {};
    if (failure == ELOOP || (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)))
        refuse(path, "is a symbolic link, not a file of " + std::string(expected.origin));
    if (failure == ENOTDIR) refuse(path, "is not a plain file of " + std::string(expected.origin));
    errno = failure;
    refuseWithErrno(path, "cannot be opened");
}

// The source opened where it stands, one name at a time from the folder down: a link anywhere
// on the way, a device or a pipe at its name is refused.
int openSource(const fs::path& folder, const fs::path& file, const ExpectedFile& expected) {
    const fs::path path = folder / file;
    Descriptor at(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.fd < 0) refuseWithErrno(folder, "cannot be opened");
    const fs::path folders = file.parent_path();
    for (const fs::path& name : folders) {
        const int next = ::openat(at.fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) refuseOpen(path, at.fd, name, expected);
        ::close(std::exchange(at.fd, next));
    }
    const int fd = ::openat(at.fd, file.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) refuseOpen(path, at.fd, file.filename(), expected);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > largestFile) {
        ::close(fd);
        refuse(path, "is not a plain file of " + std::string(expected.origin));
    }
    return fd;
}

void writeAll(int fd, const char* bytes, std::size_t count, const fs::path& path) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) refuseWithErrno(path, "cannot be written");
        bytes += written;
        count -= std::size_t(written);
    }
}

// The target's folder, checked before anything is made on its way.
TargetFolder targetFolder(const fs::path& folder, const fs::path& file, const TargetFolder& into, const fs::path& target,
                          const ExpectedFile& expected) {
    const fs::path path = folder / file;
    if (file.empty() || file.is_absolute() || file.filename().empty()) refuse(path, "is not a plain file of " + std::string(expected.origin));
    for (const fs::path& name : file)
        if (name == ".." || name == ".") refuse(path, "is not a plain file of " + std::string(expected.origin));
    return TargetFolder(into, target.parent_path());
}

}  // namespace

StagedFile::StagedFile(const fs::path& folder, const fs::path& file, const TargetFolder& into, const fs::path& target,
                       const ExpectedFile& expected)
    : folder_(targetFolder(folder, file, into, target, expected)), name_(target.filename().string()) {
    const fs::path path = folder / file;
    std::string temporary = folder_.entry("." + name_ + ".XXXXXX").string();
    // mkstemp creates the name exclusively with mode 0600, so nothing is followed and no one else reads it.
    fd_ = ::mkstemp(temporary.data());
    if (fd_ < 0) refuseWithErrno(folder_.path(), "cannot hold a new file");
    temporary_ = fs::path(temporary).filename().string();
    try {
        Descriptor source(openSource(folder, file, expected));
        copyFrom(source.fd, path, expected.origin);
        if (copyDigest() != expected.sha256) refuse(path, std::string(expected.other) + " (its SHA-256 differs)");
    } catch (...) {
        discard();  // no destructor runs for an object whose constructor throws
        throw;
    }
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
    if (fd_ < 0) return;
    ::close(std::exchange(fd_, -1));
    ::unlinkat(folder_.descriptor(), temporary_.c_str(), 0);
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      executable_(other.executable_) {}

void StagedFile::copyFrom(int source, const fs::path& path, std::string_view origin) {
    struct stat status {};
    if (::fstat(source, &status) == 0) executable_ = status.st_mode & S_IXUSR;
    char buffer[65536];
    off_t total = 0;
    for (;;) {
        const ssize_t count = ::read(source, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) refuseWithErrno(path, "cannot be read");
        if (count == 0) break;
        total += count;
        if (total > largestFile) refuse(path, "is not a plain file of " + std::string(origin));
        writeAll(fd_, buffer, std::size_t(count), folder_.path() / temporary_);
    }
    if (::fsync(fd_) != 0) refuseWithErrno(folder_.path() / temporary_, "cannot be written");
}

std::string StagedFile::copyDigest() const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(fd_, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) refuseWithErrno(folder_.path() / temporary_, "cannot be read back");
        if (count == 0) break;
        hash.addData(QByteArrayView(buffer, count));
        offset += count;
    }
    return hash.result().toHex().toStdString();
}

void StagedFile::commit(const Ownership& ownership) {
    // The owner first: a change of owner clears the set-user-id bit.
    if (::fchown(fd_, ownership.owner, ownership.group) != 0 || ::fchmod(fd_, ownership.mode) != 0)
        refuseWithErrno(folder_.path() / temporary_, "cannot be given its owner and mode");
    // rename replaces whatever is at the target, a link included, without following it.
    if (::renameat(folder_.descriptor(), temporary_.c_str(), folder_.descriptor(), name_.c_str()) != 0)
        refuseWithErrno(folder_.path() / name_, "cannot be replaced");
    ::close(std::exchange(fd_, -1));
}

}  // namespace platform::install

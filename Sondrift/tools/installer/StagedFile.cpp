#include "StagedFile.h"

#include <QCryptographicHash>

#include <cerrno>
#include <utility>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sondrift::installer {
namespace {

namespace fs = std::filesystem;

// Far above any file of the bundle; a larger source is not one of them and would only fill the disk.
constexpr off_t largestFile = 64 << 20;

[[noreturn]] void refuse(const fs::path& path, const std::string& why) { throw Refusal(path.string() + ": " + why); }

[[noreturn]] void refuseWithErrno(const fs::path& path, const std::string& what) { refuse(path, what + ": " + std::strerror(errno)); }

// The target's folder and its parents, made as root's with mode 0755 where they are missing.
void makeFolders(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) refuse(folder, "cannot be created: " + error.message());
}

// The source opened where it stands: a link, a device or a pipe at its name is refused.
int openSource(const fs::path& source) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP) refuse(source, "is a symbolic link, not a file of the bundle");
    if (fd < 0) refuseWithErrno(source, "cannot be opened");
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > largestFile) {
        ::close(fd);
        refuse(source, "is not a plain file of the bundle");
    }
    return fd;
}

void writeAll(int fd, const char* bytes, std::size_t count, const std::string& path) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) refuseWithErrno(path, "cannot be written");
        bytes += written;
        count -= std::size_t(written);
    }
}

}  // namespace

StagedFile::StagedFile(const fs::path& source, fs::path target, std::string_view sha256) : target_(std::move(target)) {
    makeFolders(target_.parent_path());
    temporary_ = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the name exclusively with mode 0600, so nothing is followed and no one else reads it.
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) refuseWithErrno(target_.parent_path(), "cannot hold a new file");
    try {
        copyFrom(source);
        if (copyDigest() != sha256) refuse(source, "is not the file this build of Mirelune installs (its SHA-256 differs)");
    } catch (...) {
        discard();  // no destructor runs for an object whose constructor throws
        throw;
    }
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
    if (fd_ < 0) return;
    ::close(std::exchange(fd_, -1));
    ::unlink(temporary_.c_str());
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(std::exchange(other.fd_, -1)) {}

void StagedFile::copyFrom(const fs::path& source) {
    const int from = openSource(source);
    char buffer[65536];
    off_t total = 0;
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            ::close(from);
            refuseWithErrno(source, "cannot be read");
        }
        if (count == 0) break;
        total += count;
        if (total > largestFile) {
            ::close(from);
            refuse(source, "is not a plain file of the bundle");
        }
        writeAll(fd_, buffer, std::size_t(count), temporary_);
    }
    ::close(from);
    if (::fsync(fd_) != 0) refuseWithErrno(temporary_, "cannot be written");
}

std::string StagedFile::copyDigest() const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(fd_, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) refuseWithErrno(temporary_, "cannot be read back");
        if (count == 0) break;
        hash.addData(QByteArrayView(buffer, count));
        offset += count;
    }
    return hash.result().toHex().toStdString();
}

void StagedFile::commit() {
    if (::fchown(fd_, 0, 0) != 0 || ::fchmod(fd_, 0644) != 0) refuseWithErrno(temporary_, "cannot be given to root");
    // rename replaces whatever is at the target, a link included, without following it.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) refuseWithErrno(target_, "cannot be replaced");
    ::close(std::exchange(fd_, -1));
}

}  // namespace sondrift::installer

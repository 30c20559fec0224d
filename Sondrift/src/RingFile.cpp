#include "RingFile.h"

#include <sondrift/SharedAudioRingLayout.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriterError.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sondrift {
namespace {

using Kind = SiriRemoteVirtualMicrophoneWriterError::Kind;

[[noreturn]] void fail(Kind kind, int errorNumber) { throw SiriRemoteVirtualMicrophoneWriterError(kind, errorNumber); }

void closeKeepingErrno(int descriptor) {
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
}

// -1 with errno set when the path is taken or the file cannot be made.
int createExclusively(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) return -1;
    // open() applies the process's creation mask; fchmod gives the exact mode without changing
    // the mask that other threads create their files under.
    if (::fchmod(descriptor, 0600) != 0) {
        closeKeepingErrno(descriptor);
        return -1;
    }
    return descriptor;
}

// Removes whatever stands at the path (never following it) and creates a fresh file there.
int recreate(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail(Kind::sharedMemoryOpenFailed, errno);
    const int descriptor = createExclusively(path);
    if (descriptor < 0) fail(Kind::sharedMemoryOpenFailed, errno);
    return descriptor;
}

// Only the user's own regular file, under no other name, that nobody else may read or write,
// is used as it stands. Everything else may have been planted in the shared temporary folder.
bool isPrivateFileOfThisUser(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return false;
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1 &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0 && (status.st_mode & (S_IRUSR | S_IWUSR)) == (S_IRUSR | S_IWUSR);
}

int openExisting(const std::filesystem::path& path) {
    // O_NONBLOCK and O_NOCTTY keep a planted fifo or terminal from blocking or adopting us
    // before fstat turns it away.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0 && isPrivateFileOfThisUser(descriptor)) return descriptor;
    if (descriptor >= 0) ::close(descriptor);
    return recreate(path);
}

void setLength(int& descriptor, const std::filesystem::path& path) {
    if (::ftruncate(descriptor, ring::fileSize) == 0) return;
    const int first = errno;
    ::close(descriptor);
    descriptor = recreate(path);
    if (::ftruncate(descriptor, ring::fileSize) == 0) return;
    const int second = errno;
    ::close(descriptor);
    fail(Kind::sharedMemoryResizeFailed, second != 0 ? second : first);
}

}  // namespace

int openRingFile(const std::filesystem::path& path) {
    int descriptor = createExclusively(path);
    if (descriptor < 0) {
        if (errno != EEXIST) fail(Kind::sharedMemoryOpenFailed, errno);
        descriptor = openExisting(path);
    }
    setLength(descriptor, path);
    return descriptor;
}

}  // namespace sondrift

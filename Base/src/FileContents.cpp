#include <base/FileContents.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {

namespace {

std::string readFailureReason(int errorNumber) {
    if (errorNumber == EINVAL) return "it is not a regular file";
    return std::strerror(errorNumber);
}

// Opened without blocking, so that a FIFO in the file's place is refused instead of waited on.
template <class Container>
Container readWhole(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) throw FileReadError(file, errno);
    struct stat status {};
    int failure = ::fstat(descriptor, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : S_ISREG(status.st_mode) ? 0 : EINVAL;
    Container contents;
    if (!failure) contents.reserve(static_cast<std::size_t>(status.st_size));  // 0 for /proc files, which still have bytes
    char block[1 << 16];
    while (!failure) {
        const ssize_t count = ::read(descriptor, block, sizeof block);
        if (count == 0) break;
        if (count < 0) {
            if (errno != EINTR) failure = errno;
            continue;
        }
        contents.insert(contents.end(), block, block + count);
    }
    ::close(descriptor);
    if (failure) throw FileReadError(file, failure);
    return contents;
}

}  // namespace

FileReadError::FileReadError(const std::filesystem::path& file, int errorNumber)
    : Error("POSIX", errorNumber, "The file " + file.string() + " could not be read: " + readFailureReason(errorNumber) + ".") {}

bool FileReadError::isMissing() const noexcept { return code() == ENOENT; }

Bytes readFile(const std::filesystem::path& file) { return readWhole<Bytes>(file); }

std::string readTextFile(const std::filesystem::path& file) { return readWhole<std::string>(file); }

std::optional<Bytes> readFileIfReadable(const std::filesystem::path& file) {
    try {
        return readFile(file);
    } catch (const FileReadError&) {
        return std::nullopt;
    }
}

std::optional<std::string> readTextFileIfReadable(const std::filesystem::path& file) {
    try {
        return readTextFile(file);
    } catch (const FileReadError&) {
        return std::nullopt;
    }
}

}  // namespace base

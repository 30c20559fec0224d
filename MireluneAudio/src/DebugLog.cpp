#include "DebugLog.h"

#include "PlugInPaths.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mireluneaudio {
namespace {

// The log sits in a folder every user can write to: a link or someone else's file planted at its
// path must not make the recording program write where that one chooses, nor a FIFO block it.
bool isOwnPlainFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1;
}

// The log opened for appending, kept to its owner (a file an older build made 0644 is narrowed);
// -1 when there is no such file of this user to write to.
int openLogFile(const char* path, off_t& size) {
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat status{};
    if (fstat(fd, &status) != 0 || !isOwnPlainFile(status)) {
        close(fd);
        return -1;
    }
    if ((status.st_mode & 077) != 0) fchmod(fd, 0600);
    size = status.st_size;
    return fd;
}

// Past logRotationSize the file moves to "<log>.1", over the previous one, and a new one starts;
// where it cannot move (another user's "<log>.1" in a shared folder), it starts over empty.
int openLog() {
    const char* path = logPath();
    off_t size = 0;
    const int fd = openLogFile(path, size);
    if (fd < 0 || size <= off_t(logRotationSize)) return fd;
    char rotated[4096];
    const bool named = std::snprintf(rotated, sizeof rotated, "%s.1", path) < int(sizeof rotated);
    if (!named || rename(path, rotated) != 0) return ftruncate(fd, 0) == 0 ? fd : (close(fd), -1);
    close(fd);
    return openLogFile(path, size);
}

}  // namespace

void DebugLog(const char* format, ...) {
    static constexpr char prefix[] = "MireluneAudio: ";
    char line[512];
    std::memcpy(line, prefix, sizeof prefix - 1);
    std::size_t room = sizeof line - (sizeof prefix - 1) - 1;  // keeps one byte for the line feed
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(line + sizeof prefix - 1, room + 1, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    std::size_t total = sizeof prefix - 1 + (std::size_t(length) < room ? std::size_t(length) : room);
    line[total++] = '\n';

    const int fd = openLog();
    if (fd < 0) return;
    ssize_t written = write(fd, line, total);
    (void)written;  // a line that cannot be written is dropped, like one that cannot be opened
    close(fd);
}

void DebugLogProperty(const char* name, AudioObjectID objectID, const AudioObjectPropertyAddress* address,
                      std::uint32_t dataSize) {
    if (!address) {
        DebugLog("%s object=%u null-address dataSize=%u", name, objectID, dataSize);
        return;
    }
    if (objectID < 1 || objectID > 4) return;
    const char selector[5] = {char(address->selector >> 24), char(address->selector >> 16),
                              char(address->selector >> 8), char(address->selector), '\0'};
    DebugLog("%s object=%u selector=%s scope=%u element=%u dataSize=%u", name, objectID, selector, address->scope,
             address->element, dataSize);
}

}  // namespace mireluneaudio

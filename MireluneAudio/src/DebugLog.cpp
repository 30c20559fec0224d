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
bool isOwnPlainFile(int fd) {
    struct stat status{};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1;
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

    int fd = open(logPath(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (isOwnPlainFile(fd)) {
        ssize_t written = write(fd, line, total);
        (void)written;  // a line that cannot be written is dropped, like one that cannot be opened
    }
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

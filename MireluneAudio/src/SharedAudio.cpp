#include "SharedAudio.h"

#include "DebugLog.h"
#include "DriverState.h"
#include "PlugInPaths.h"

#include <bit>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mireluneaudio {

static_assert(std::endian::native == std::endian::little, "the ring file is little-endian and read in place");

int gSharedFD = -1;
const std::uint8_t* gSharedHeader = nullptr;
const std::int16_t* gSharedSamples = nullptr;
std::uint64_t gReadFrame = 0;
bool gInputIsPrimed = false;
std::atomic<std::uint32_t> gIOLogCount{0};

namespace {

constexpr std::size_t writeFrameOffset = 24;
constexpr std::size_t capturingOffset = 32;

std::uint32_t headerWord(std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, gSharedHeader + offset, sizeof value);
    return value;
}

// The ring lives in a folder every user can write to. Only a file of this user that nobody
// else can change, and long enough to hold the whole ring, is played as the microphone: a
// shorter mapping faults past its end, and a FIFO or a link is not the application's ring.
const char* refusalReason(int fd) {
    struct stat status{};
    if (fstat(fd, &status) != 0) return "no-status";
    if (!S_ISREG(status.st_mode)) return "not-regular-file";
    if (status.st_uid != geteuid()) return "foreign-owner";
    if (status.st_mode & (S_IWGRP | S_IWOTH)) return "group-or-other-writable";
    if (status.st_size < off_t(ringFileSize)) return "too-short";
    return nullptr;
}

void forgetMapping() {
    gSharedHeader = nullptr;
    gSharedSamples = nullptr;
}

}  // namespace

std::uint64_t sharedWriteFrame() {
    return __atomic_load_n(reinterpret_cast<const std::uint64_t*>(gSharedHeader + writeFrameOffset), __ATOMIC_ACQUIRE);
}

std::uint32_t sharedCapturing() {
    return __atomic_load_n(reinterpret_cast<const std::uint32_t*>(gSharedHeader + capturingOffset), __ATOMIC_ACQUIRE);
}

bool OpenSharedAudio() {
    if (gSharedHeader) return true;
    const char* path = ringPath();
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            DebugLog("OpenSharedAudio refused path=%s reason=%s", path, "symbolic-link");
        else
            DebugLog("OpenSharedAudio open failed path=%s errno=%d", path, errno);
        return false;
    }
    if (const char* reason = refusalReason(fd)) {
        DebugLog("OpenSharedAudio refused path=%s reason=%s", path, reason);
        close(fd);
        return false;
    }
    void* mapping = mmap(nullptr, ringFileSize, PROT_READ, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED) {
        DebugLog("OpenSharedAudio mmap failed errno=%d", errno);
        close(fd);
        return false;
    }
    gSharedFD = fd;
    gSharedHeader = static_cast<const std::uint8_t*>(mapping);
    gSharedSamples = reinterpret_cast<const std::int16_t*>(gSharedHeader + ringHeaderSize);

    const std::uint32_t magic = headerWord(0);
    const std::uint32_t version = headerWord(4);
    if (magic == ringMagic && version == ringVersion) {
        gReadFrame = sharedWriteFrame();
        DebugLog("OpenSharedAudio ok writeFrame=%llu readFrame=%llu capturing=%u", (unsigned long long)gReadFrame,
                 (unsigned long long)gReadFrame, sharedCapturing());
        return true;
    }
    DebugLog("OpenSharedAudio invalid header magic=0x%08x version=%u", magic, version);
    munmap(mapping, ringFileSize);
    close(fd);
    gSharedFD = -1;
    forgetMapping();
    return false;
}

void CloseSharedAudio() {
    if (gSharedHeader) munmap(const_cast<std::uint8_t*>(gSharedHeader), ringFileSize);
    forgetMapping();
    if (gSharedFD >= 0) close(gSharedFD);
    gSharedFD = -1;
    gReadFrame = 0;
    gInputIsPrimed = false;
    gIOLogCount.store(0);
    DebugLog("CloseSharedAudio");
}

}  // namespace mireluneaudio

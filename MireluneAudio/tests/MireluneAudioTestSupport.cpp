// Shared by every suite, the ...ConcurrencyTest one too (the TSan tree builds only files that say so).
#include "MireluneAudioTestSupport.h"

#include "DriverState.h"
#include "PlugInPaths.h"
#include "SharedAudio.h"

#include <mireluneaudio/HostClock.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace mireluneaudio::testing {

// Runs the factory and QueryInterface once, on the first call, and hands out that same reference
// afterwards. It is not released here, so the references these two calls took stay counted.
AudioServerPlugInDriverRef driver() {
    static AudioServerPlugInDriverRef reference = [] {
        void* created = MireluneAudio_Create(nullptr, audioServerPlugInTypeUUID);
        void* interface = nullptr;
        (*static_cast<AudioServerPlugInDriverInterface**>(created))
            ->QueryInterface(created, audioServerPlugInDriverInterfaceUUID, &interface);
        return static_cast<AudioServerPlugInDriverRef>(interface);
    }();
    return reference;
}

// Two steps: the reference points to the driver object, which holds the pointer to the table of
// functions.
AudioServerPlugInDriverInterface& driverTable() { return **driver(); }

// O_TRUNC followed by ftruncate leaves the whole file zero, so a rewritten path keeps no old
// samples. Throws std::runtime_error when the file cannot be created, sized or mapped.
RingWriter::RingWriter(std::filesystem::path path, std::uint64_t writeFrame, std::uint32_t capturing)
    : path_(std::move(path)), writeFrame_(writeFrame) {
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // fchmod is needed because the umask can take bits away from the mode given to open.
    if (fd < 0 || fchmod(fd, 0644) != 0 || ftruncate(fd, off_t(ringFileSize)) != 0)
        throw std::runtime_error("cannot create the ring file " + path_.string());
    void* mapping = mmap(nullptr, ringFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapping == MAP_FAILED) throw std::runtime_error("cannot map the ring file");
    mapping_ = static_cast<std::uint8_t*>(mapping);
    // Six 32-bit words fill bytes 0 to 23, which puts the 64-bit write frame at offset 24 and the
    // capturing flag at 32.
    const std::uint32_t header[] = {ringMagic, ringVersion, 16000, 1, ringCapacity, 0};
    std::memcpy(mapping_, header, sizeof header);
    publish();
    setCapturing(capturing);
}

RingWriter::~RingWriter() { munmap(mapping_, ringFileSize); }

void RingWriter::store(std::uint64_t frame, std::int16_t sample) {
    std::memcpy(mapping_ + ringHeaderSize + 2 * (frame % ringCapacity), &sample, 2);
}

void RingWriter::publish() {
    // Release order makes the samples stored before it visible to a reader that loads the new
    // write frame with acquire.
    __atomic_store_n(reinterpret_cast<std::uint64_t*>(mapping_ + 24), writeFrame_, __ATOMIC_RELEASE);
}

void RingWriter::append(std::span<const std::int16_t> samples) {
    for (std::int16_t sample : samples) store(writeFrame_++, sample);
    publish();
    setCapturing(1);
}

void RingWriter::appendPattern(std::uint64_t count) {
    const std::uint64_t end = writeFrame_ + count;
    // Starts at most one ring before the end: older frames would land in slots that later ones
    // overwrite anyway. With a count of ringCapacity + 10 the first 10 frames are skipped.
    for (std::uint64_t frame = end - std::min<std::uint64_t>(count, ringCapacity); frame < end; ++frame)
        store(frame, pattern(frame));
    writeFrame_ = end;
    publish();
    setCapturing(1);
}

void RingWriter::appendConstant(std::uint64_t count, std::int16_t value) {
    std::vector<std::int16_t> samples(count, value);
    append(samples);
}

void RingWriter::restartAt(std::uint64_t writeFrame) {
    // The minimum keeps the start from wrapping below zero: with writeFrame 100 and a larger ring
    // it begins at frame 0.
    for (std::uint64_t frame = writeFrame - std::min<std::uint64_t>(writeFrame, ringCapacity); frame < writeFrame;
         ++frame)
        store(frame, pattern(frame));
    writeFrame_ = writeFrame;
    publish();
}

void RingWriter::setCapturing(std::uint32_t capturing) {
    __atomic_store_n(reinterpret_cast<std::uint32_t*>(mapping_ + 32), capturing, __ATOMIC_RELEASE);
}

void RingWriter::setMagic(std::uint32_t magic) { std::memcpy(mapping_, &magic, sizeof magic); }

// Runs from 1 to 7919 and repeats: frame 7918 gives 7919, frame 7919 gives 1. The whole range fits
// a signed 16-bit sample.
std::int16_t pattern(std::uint64_t frame) { return std::int16_t(1 + frame % 7919); }

std::vector<std::int16_t> patternFrames(std::uint64_t first, std::uint32_t count) {
    std::vector<std::int16_t> samples;
    for (std::uint32_t k = 0; k < count; ++k) samples.push_back(pattern(first + k));
    return samples;
}

namespace {

std::atomic<std::uint64_t> manualNow{0};
std::uint64_t manualClock() { return manualNow.load(); }

}  // namespace

void PlugInTest::SetUp() {
    driver();  // the host's reference exists before any test counts references
    // The clock goes back to its start value before the anchor is set below, so time advanced by
    // an earlier test does not carry over.
    manualNow = clockStart;
    setHostClock(&manualClock);
    setRingPath(ringPath().string());
    setLogPath((directory_ / "log").string());
    {
        std::lock_guard lock(gStateMutex);
        gIOIsRunning = 0;
        gInputStreamIsActive = 1;
        CloseSharedAudio();
    }
    SetHostTimingAnchor();
    clearLog();
}

void PlugInTest::TearDown() {
    std::lock_guard lock(gStateMutex);
    CloseSharedAudio();
    gIOIsRunning = 0;
    setHostClock(nullptr);
}

// A log that was never written reads as no lines, since the stream fails to open and getline stops
// at once.
std::vector<std::string> PlugInTest::logLines() const {
    std::ifstream file(directory_ / "log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

void PlugInTest::clearLog() const { std::filesystem::remove(directory_ / "log"); }

void PlugInTest::advanceClock(std::uint64_t nanoseconds) { manualNow += nanoseconds; }

}  // namespace mireluneaudio::testing

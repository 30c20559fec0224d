/*
 * Writes PCM samples into a memory-mapped ring file that other processes can read, with a header
 * holding the layout, a running frame counter and a capturing flag. beginCapture() and append()
 * map the file on first use, and the mapping lasts until close(). The public methods that touch
 * the mapping or counters take the lock; the private helpers expect it to be held. Samples are
 * copied before the counter is stored, so the counter announces only finished data.
 */
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>

#include <sondrift/SharedAudioRingLayout.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriterError.h>

#include "RingFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace sondrift {
namespace {

// The header's integers are stored in the host's order, which must be the file's.
static_assert(std::endian::native == std::endian::little);

std::uint32_t load32(const std::byte* memory, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, memory + offset, sizeof value);
    return value;
}

void store32(std::byte* memory, std::size_t offset, std::uint32_t value) {
    std::memcpy(memory + offset, &value, sizeof value);
}

// Atomic because another process may read the counter during a write. std::atomic_ref needs an
// aligned object; the mapping starts on a page boundary, so writeFrameOffset must keep that
// alignment.
std::atomic_ref<std::uint64_t> writeFrameField(std::byte* memory) {
    return std::atomic_ref(*reinterpret_cast<std::uint64_t*>(memory + ring::writeFrameOffset));
}

}  // namespace

SiriRemoteVirtualMicrophoneWriter::SiriRemoteVirtualMicrophoneWriter(std::filesystem::path filePath)
    : filePath_(std::move(filePath)) {}

SiriRemoteVirtualMicrophoneWriter::~SiriRemoteVirtualMicrophoneWriter() { close(); }

void SiriRemoteVirtualMicrophoneWriter::beginCapture() {
    std::lock_guard guard(lock_);
    mapIfNeeded();
    writeFrame_ = writeFrameField(mappedMemory_).load(std::memory_order_relaxed);
    // The zero point for queuedByteCount(); the counter itself runs on across captures.
    captureStartFrame_ = writeFrame_;
    storeCapturing(1);
}

void SiriRemoteVirtualMicrophoneWriter::append(const DecodedVoiceAudio& audio) {
    std::lock_guard guard(lock_);
    mapIfNeeded();
    const std::uint8_t* bytes = audio.pcm16LittleEndian.data();
    // The division drops a trailing incomplete sample.
    std::size_t remaining = audio.pcm16LittleEndian.size() / ring::bytesPerSample;
    while (remaining > 0) {
        const std::size_t slot = writeFrame_ % ring::frameCapacity;
        // A run stops at the end of the ring and the loop goes on at its start. With a capacity of
        // 1000 and the counter at 2990, 25 samples are copied as 10 from slot 990 and 15 from slot
        // 0.
        const std::size_t run = std::min<std::size_t>(remaining, ring::frameCapacity - slot);
        std::memcpy(mappedMemory_ + ring::sampleOffset(writeFrame_), bytes, run * ring::bytesPerSample);
        bytes += run * ring::bytesPerSample;
        remaining -= run;
        writeFrame_ += run;
    }
    // The release order makes the samples visible to a reader that loads this counter with
    // acquire.
    writeFrameField(mappedMemory_).store(writeFrame_, std::memory_order_release);
    storeCapturing(1);
}

void SiriRemoteVirtualMicrophoneWriter::endCapture() {
    std::lock_guard guard(lock_);
    // Without a mapping there is no flag to clear, and the ring file is not created just for that.
    if (mappedMemory_) storeCapturing(0);
}

void SiriRemoteVirtualMicrophoneWriter::close() {
    std::lock_guard guard(lock_);
    unmap();
}

// Counts what was written since beginCapture(), at most one full ring, whatever a reader has
// consumed. From frame 500 to 740 that is 240 frames. The first check keeps the unsigned
// subtraction from wrapping when a new header has set the counter back to 0.
std::int64_t SiriRemoteVirtualMicrophoneWriter::queuedByteCount() const {
    std::lock_guard guard(lock_);
    if (writeFrame_ < captureStartFrame_) return 0;
    const std::uint64_t frames = std::min<std::uint64_t>(writeFrame_ - captureStartFrame_, ring::frameCapacity);
    return static_cast<std::int64_t>(frames * ring::bytesPerSample);
}

bool SiriRemoteVirtualMicrophoneWriter::isDriverInstalled() const { return MireluneAudioIdentity::isDriverInstalled(); }

void SiriRemoteVirtualMicrophoneWriter::mapIfNeeded() {
    if (mappedMemory_) return;
    const int descriptor = openRingFile(filePath_);
    void* memory = ::mmap(nullptr, ring::fileSize, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (memory == MAP_FAILED) {
        // Saved first, because ::close() may change errno.
        const int errorNumber = errno;
        ::close(descriptor);
        throw SiriRemoteVirtualMicrophoneWriterError(SiriRemoteVirtualMicrophoneWriterError::Kind::sharedMemoryMapFailed,
                                                     errorNumber);
    }
    // The members are set only after the mapping succeeded, so a failed attempt leaves nothing
    // behind and the next call tries again.
    fileDescriptor_ = descriptor;
    mappedMemory_ = static_cast<std::byte*>(memory);
    initializeHeaderIfNeeded();
}

// Resetting both members makes a second call harmless and lets mapIfNeeded() map anew.
void SiriRemoteVirtualMicrophoneWriter::unmap() {
    if (mappedMemory_) ::munmap(mappedMemory_, ring::fileSize);
    mappedMemory_ = nullptr;
    if (fileDescriptor_ != -1) ::close(fileDescriptor_);
    fileDescriptor_ = -1;
}

// A header of this layout is kept with its samples and counter, so a later run goes on where the
// last one stopped; the rate and channel words are not compared.
void SiriRemoteVirtualMicrophoneWriter::initializeHeaderIfNeeded() {
    if (load32(mappedMemory_, ring::magicOffset) == ring::magic && load32(mappedMemory_, ring::versionOffset) == ring::version &&
        load32(mappedMemory_, ring::frameCapacityOffset) == ring::frameCapacity) {
        writeFrame_ = writeFrameField(mappedMemory_).load(std::memory_order_relaxed);
        return;
    }
    std::memset(mappedMemory_ + ring::headerSize, 0, ring::sampleBytes);
    store32(mappedMemory_, ring::magicOffset, ring::magic);
    store32(mappedMemory_, ring::versionOffset, ring::version);
    store32(mappedMemory_, ring::sampleRateOffset, ring::sampleRate);
    store32(mappedMemory_, ring::channelCountOffset, ring::channelCount);
    store32(mappedMemory_, ring::frameCapacityOffset, ring::frameCapacity);
    // The reserved words, the frame counter and the capturing flag.
    std::memset(mappedMemory_ + ring::firstReservedOffset, 0, ring::headerSize - ring::firstReservedOffset);
    writeFrame_ = 0;
}

// Needs a mapping; the callers make sure of it. In append() the flag follows the counter.
void SiriRemoteVirtualMicrophoneWriter::storeCapturing(std::uint32_t value) {
    std::atomic_ref(*reinterpret_cast<std::uint32_t*>(mappedMemory_ + ring::capturingOffset))
        .store(value, std::memory_order_release);
}

}  // namespace sondrift

#pragma once

#include <sondrift/DecodedVoiceAudio.h>
#include <sondrift/MireluneAudioIdentity.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace sondrift {

// Writes the remote's decoded audio into the shared audio ring file (layout in
// <sondrift/SharedAudioRingLayout.h>), which the virtual microphone reads. The file is mapped on
// the first beginCapture() or append() and stays mapped until close() or destruction. Every
// operation takes the writer's own lock, so it may be called from any thread; the writer has no
// thread of its own. Across processes there is no lock: the order of the stores is the protocol.
class SiriRemoteVirtualMicrophoneWriter {
public:
    static constexpr std::string_view deviceUID = MireluneAudioIdentity::deviceUID;
    static constexpr std::string_view deviceName = MireluneAudioIdentity::deviceName;
    static constexpr std::string_view sharedMemoryName = MireluneAudioIdentity::sharedMemoryName;
    static constexpr std::string_view sharedMemoryFilePath = MireluneAudioIdentity::sharedMemoryFilePath;
    static constexpr std::string_view installPath = MireluneAudioIdentity::installPath;
    static constexpr std::uint32_t outputSampleRate = 16000;

    // The file is not touched here.
    explicit SiriRemoteVirtualMicrophoneWriter(std::filesystem::path filePath = MireluneAudioIdentity::sharedMemoryFile());
    // Unmaps and closes; the `capturing` flag stays as it is (end the capture first).
    ~SiriRemoteVirtualMicrophoneWriter();
    SiriRemoteVirtualMicrophoneWriter(const SiriRemoteVirtualMicrophoneWriter&) = delete;
    SiriRemoteVirtualMicrophoneWriter& operator=(const SiriRemoteVirtualMicrophoneWriter&) = delete;

    // Maps the file if needed and raises `capturing` without moving the frame counter.
    // Throws SiriRemoteVirtualMicrophoneWriterError.
    void beginCapture();
    // Copies the whole samples of the block into the ring (a trailing odd byte is ignored), then
    // publishes the new frame counter and raises `capturing`. Allocates nothing.
    // Throws SiriRemoteVirtualMicrophoneWriterError.
    void append(const DecodedVoiceAudio& audio);
    // Lowers `capturing` when mapped; never maps and never fails.
    void endCapture();
    // Unmaps and closes; a later beginCapture() or append() maps again.
    void close();

    // Bytes written since the last beginCapture(), at most one ring.
    std::int64_t queuedByteCount() const;
    bool isDriverInstalled() const;

private:
    void mapIfNeeded();
    void unmap();
    void initializeHeaderIfNeeded();
    void storeCapturing(std::uint32_t value);

    mutable std::mutex lock_;
    std::filesystem::path filePath_;
    int fileDescriptor_ = -1;
    std::byte* mappedMemory_ = nullptr;
    std::uint64_t writeFrame_ = 0;
    std::uint64_t captureStartFrame_ = 0;
};

}  // namespace sondrift

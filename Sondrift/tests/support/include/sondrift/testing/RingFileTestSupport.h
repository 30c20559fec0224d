#pragma once

// Reading and planting shared audio ring files in a temporary folder.
#include <sondrift/DecodedVoiceAudio.h>
#include <sondrift/SharedAudioRingLayout.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <sys/stat.h>

namespace ring_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes, mode_t mode = 0600) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ::chmod(path.c_str(), mode);
}

inline std::uint32_t word32(const Bytes& file, std::size_t offset) {
    return file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 | std::uint32_t(file[offset + 3]) << 24;
}

inline std::uint64_t word64(const Bytes& file, std::size_t offset) {
    return word32(file, offset) | std::uint64_t(word32(file, offset + 4)) << 32;
}

inline void setWord32(Bytes& file, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void setWord64(Bytes& file, std::size_t offset, std::uint64_t value) {
    setWord32(file, offset, static_cast<std::uint32_t>(value));
    setWord32(file, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

inline std::int16_t sampleAt(const Bytes& file, std::uint64_t frame) {
    const std::size_t offset = sondrift::ring::sampleOffset(frame);
    return static_cast<std::int16_t>(file[offset] | file[offset + 1] << 8);
}

// A file as a writer of this layout leaves it: header valid, `writeFrame` given, samples 0.
inline Bytes validRingFile(std::uint64_t writeFrame) {
    Bytes file(sondrift::ring::fileSize, 0);
    setWord32(file, sondrift::ring::magicOffset, sondrift::ring::magic);
    setWord32(file, sondrift::ring::versionOffset, sondrift::ring::version);
    setWord32(file, sondrift::ring::sampleRateOffset, sondrift::ring::sampleRate);
    setWord32(file, sondrift::ring::channelCountOffset, sondrift::ring::channelCount);
    setWord32(file, sondrift::ring::frameCapacityOffset, sondrift::ring::frameCapacity);
    setWord64(file, sondrift::ring::writeFrameOffset, writeFrame);
    return file;
}

// A 16 kHz mono block of these samples (the peak is not needed by the writer).
inline sondrift::DecodedVoiceAudio pcmBlock(const std::vector<std::int16_t>& samples) {
    sondrift::DecodedVoiceAudio audio{{}, 16000, 1, static_cast<std::int64_t>(samples.size()), 0};
    for (std::int16_t sample : samples) {
        audio.pcm16LittleEndian.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        audio.pcm16LittleEndian.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
    return audio;
}

inline struct stat statusOf(const std::filesystem::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

}  // namespace ring_test

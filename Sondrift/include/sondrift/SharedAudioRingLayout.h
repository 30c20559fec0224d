#pragma once

// The shared audio ring file, byte by byte. The application is its only writer; the virtual
// microphone maps it read-only and follows `writeFrame`. All integers are little-endian.
//
//   offset  size  field
//   0       4     magic          0x4D524C41 ('MRLA', stored bytes 41 4C 52 4D)
//   4       4     version        1
//   8       4     sampleRate     16000
//   12      4     channelCount   1
//   16      4     frameCapacity  320000
//   20      4     reserved       0
//   24      8     writeFrame     frames written since the header was initialised
//   32      4     capturing      1 while the writer captures, else 0
//   36      4     reserved       0
//   40      ...   samples        frameCapacity signed 16-bit mono samples; frame f in slot
//                                f mod frameCapacity
//
// The writer stores the samples, then `writeFrame`, then `capturing`, each of the last two with
// release order; a reader that loads `writeFrame` with acquire order finds every sample below
// it in place. `writeFrame` is 8-byte aligned in the page-aligned mapping.
#include <cstddef>
#include <cstdint>

namespace sondrift::ring {

inline constexpr std::uint32_t magic = 0x4D524C41;
inline constexpr std::uint32_t version = 1;
inline constexpr std::uint32_t sampleRate = 16000;
inline constexpr std::uint32_t channelCount = 1;
inline constexpr std::uint32_t frameCapacity = 320000;

inline constexpr std::size_t magicOffset = 0;
inline constexpr std::size_t versionOffset = 4;
inline constexpr std::size_t sampleRateOffset = 8;
inline constexpr std::size_t channelCountOffset = 12;
inline constexpr std::size_t frameCapacityOffset = 16;
inline constexpr std::size_t firstReservedOffset = 20;
inline constexpr std::size_t writeFrameOffset = 24;
inline constexpr std::size_t capturingOffset = 32;
inline constexpr std::size_t headerSize = 40;

inline constexpr std::size_t bytesPerSample = 2;
inline constexpr std::size_t sampleBytes = frameCapacity * bytesPerSample;
inline constexpr std::size_t fileSize = headerSize + sampleBytes;

constexpr std::size_t sampleOffset(std::uint64_t frame) {
    return headerSize + static_cast<std::size_t>(frame % frameCapacity) * bytesPerSample;
}

static_assert(fileSize == 640040);
static_assert(writeFrameOffset % alignof(std::uint64_t) == 0);

}  // namespace sondrift::ring

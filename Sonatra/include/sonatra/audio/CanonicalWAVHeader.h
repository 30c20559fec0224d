#pragma once

#include <array>
#include <cstdint>

namespace sonatra {

// The 44-byte header of a 16-bit PCM RIFF/WAVE file: a 16-byte "fmt " chunk at byte 12 and the
// "data" chunk header at byte 36. Every WAV file the system writes starts with it.
std::array<std::uint8_t, 44> canonicalWAVHeader(std::uint32_t sampleRate, std::uint16_t channelCount,
                                                std::uint32_t pcmByteCount);

}  // namespace sonatra

#pragma once

#include <cstdint>
#include <vector>

namespace sondrift {

// One block of mono signed 16-bit little-endian PCM with its peak level (0 to 1).
struct DecodedVoiceAudio {
    std::vector<std::uint8_t> pcm16LittleEndian;  // 2 × sampleCount bytes
    double sampleRate = 0;
    int channelCount = 0;
    std::int64_t sampleCount = 0;
    float peakLevel = 0;

    friend bool operator==(const DecodedVoiceAudio&, const DecodedVoiceAudio&) = default;
};

}  // namespace sondrift

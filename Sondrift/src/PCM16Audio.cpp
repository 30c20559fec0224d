#include "PCM16Audio.h"

#include <algorithm>
#include <cstdlib>

namespace sondrift {

DecodedVoiceAudio pcm16Audio(std::vector<std::uint8_t> pcm16LittleEndian, double sampleRate) {
    int peak = 0;
    const std::size_t sampleCount = pcm16LittleEndian.size() / 2;
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const auto sample = static_cast<std::int16_t>(pcm16LittleEndian[2 * i] | pcm16LittleEndian[2 * i + 1] << 8);
        peak = std::max(peak, std::abs(int{sample}));
    }
    const float peakLevel = std::min(1.0f, static_cast<float>(peak) / 32767.0f);
    return {std::move(pcm16LittleEndian), sampleRate, 1, static_cast<std::int64_t>(sampleCount), peakLevel};
}

}  // namespace sondrift

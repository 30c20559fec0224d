#pragma once

// The remote's audio as its transport delivers it: a primary and a secondary chunk per frame,
// each opening with its prefix.
#include <sondrift/ModernSiriRemotePCMFrameAssembler.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace remote_audio_test {

inline std::vector<std::uint8_t> primaryChunk(std::uint8_t fill, std::size_t length = 17) {
    using sondrift::ModernSiriRemotePCMFrameAssembler;
    std::vector<std::uint8_t> chunk(length, fill);
    std::copy(ModernSiriRemotePCMFrameAssembler::primaryPrefix.begin(), ModernSiriRemotePCMFrameAssembler::primaryPrefix.end(), chunk.begin());
    return chunk;
}

inline std::vector<std::uint8_t> secondaryChunk(std::size_t length = 6) {
    using sondrift::ModernSiriRemotePCMFrameAssembler;
    std::vector<std::uint8_t> chunk(length, 0x01);
    std::copy(ModernSiriRemotePCMFrameAssembler::secondaryPrefix.begin(), ModernSiriRemotePCMFrameAssembler::secondaryPrefix.end(), chunk.begin());
    return chunk;
}

}  // namespace remote_audio_test

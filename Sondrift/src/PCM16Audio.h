#pragma once

#include <sondrift/DecodedVoiceAudio.h>

#include <cstdint>
#include <vector>

namespace sondrift {

// Mono audio of these whole little-endian samples, with its peak level: the largest magnitude
// (-32768 counts as 32768) over 32767, at most 1.
DecodedVoiceAudio pcm16Audio(std::vector<std::uint8_t> pcm16LittleEndian, double sampleRate);

}  // namespace sondrift

#pragma once

// Reads 16-bit PCM WAV files back into frames, and writes frames as a canonical WAV file. The
// reader expects the canonical layout: "fmt " at byte 12 with a 16-byte body, then any chunks
// before "data".
#include <sonatra/audio/AudioWAVDecoderError.h>
#include <sonatra/audio/PCMFrame.h>

#include <base/Base64.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace sonatra::AudioWAVDecoder {

// Blocks of `samplesPerFrame` sample instants (the last may be shorter). A data chunk that
// claims more than the file holds gives the whole blocks present. Throws AudioWAVDecoderError.
std::vector<PCMFrame> decode(const base::Bytes& wav, std::int64_t samplesPerFrame);

// The frames' bytes behind one header made from the first frame's rate and channel count.
// Nothing for no frames, or when those values or the total size do not fit a WAV header.
std::optional<base::Bytes> encodeWAV(const std::vector<PCMFrame>& frames);

}  // namespace sonatra::AudioWAVDecoder

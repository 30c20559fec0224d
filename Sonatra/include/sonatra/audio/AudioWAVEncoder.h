#pragma once

#include <sonatra/audio/PCMFrame.h>

#include <base/Base64.h>

#include <cstdint>
#include <vector>

namespace sonatra {

// 16-bit PCM WAV files of recordings, for upload.
namespace AudioWAVEncoder {

// The frames' bytes in order under the first frame's rate and channel count; OpusSonatraError
// for no frames. Throws base::Error for a format the header cannot hold.
base::Bytes encodePCM16(const std::vector<PCMFrame>& frames);
// A silent mono clip.
base::Bytes silentWAV(std::uint32_t sampleRate, std::int64_t durationMilliseconds);
PCMFrame silentPCMFrame(double sampleRate, std::int64_t durationMilliseconds);

}  // namespace AudioWAVEncoder

}  // namespace sonatra

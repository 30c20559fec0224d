#pragma once

#include <sonatra/audio/PCMFrame.h>

#include <base/Base64.h>

#include <optional>
#include <vector>

namespace mirelunefeature {

// The frames as one 16-bit PCM WAV file in the first frame's rate and channel count, their
// bytes concatenated in order; none for no frames, or for audio too long for the format's
// 32-bit sizes. Pure; any thread.
std::optional<base::Bytes> createWavData(const std::vector<sonatra::PCMFrame>& frames);

}  // namespace mirelunefeature

#pragma once

#include <sonatra/audio/PCMFrame.h>

#include <vector>

namespace sonatra {

// Captured audio to the mono float samples the Cantorel packages take: the first channel of
// each sample instant, over 32768, linearly resampled where a frame's rate differs. Pure.
namespace CantorelAudioBridge {

// A whole clip at the target rate; frames already mono at that rate are only converted.
std::vector<float> pcmFramesToFloat32(const std::vector<PCMFrame>& frames, int targetSampleRate);
// One frame's first channel, not resampled: sampleCount instants, capped by the whole instants
// the bytes hold.
std::vector<float> floatSamples(const PCMFrame& frame);
// One frame at the target rate. A rate below 1, not finite or beyond int is left as it is.
std::vector<float> floatSamples(const PCMFrame& frame, int targetSampleRate);
std::vector<float> linearResample(const std::vector<float>& samples, int from, int to);

}  // namespace CantorelAudioBridge

}  // namespace sonatra

#pragma once

#include <sonatra/audio/PCMFrame.h>

namespace sonatra {

// Linear resampling of one mono 16-bit frame, on its own: nothing carries over between frames
// and no low-pass filter runs before downsampling. A frame that is not mono, or has no usable
// rate, or already has the target rate, comes back unchanged. A trailing odd byte is dropped.
namespace PCM16Resampler {

PCMFrame resample(const PCMFrame& frame, double targetSampleRate);

}  // namespace PCM16Resampler

}  // namespace sonatra

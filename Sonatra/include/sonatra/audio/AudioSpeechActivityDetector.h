#pragma once

// Decides whether a finished recording holds speech before it is sent for transcription. The
// clip is cut into short windows; a window is active when its RMS clears both a floor and a
// multiple of the clip's noise floor (the 20th-percentile window RMS) and its zero-crossing
// rate looks like speech. The durations of active audio decide. A pure computation.
#include <sonatra/audio/AudioSpeechActivityAnalysis.h>
#include <sonatra/audio/PCMFrame.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace sonatra::AudioSpeechActivityDetector {

// The caller sets every threshold; there are no defaults.
struct Configuration {
    double analysisWindowDurationSeconds = 0;
    double minimumClipDurationSeconds = 0;
    double minimumSpeechDurationSeconds = 0;
    double minimumConsecutiveSpeechDurationSeconds = 0;
    float minimumRMSAmplitude = 0;
    float minimumPeakAmplitude = 0;
    float noiseFloorMultiplier = 0;
    float minimumZeroCrossingRate = 0;  // crossings per sample pair
    float maximumZeroCrossingRate = 0;

    friend bool operator==(const Configuration&, const Configuration&) = default;
};

// The rate of the first frame with a positive rate times the samples of every frame; no such
// frame, or no sample, gives the empty analysis. Never fails.
AudioSpeechActivityAnalysis analyze(const std::vector<PCMFrame>& frames, const Configuration& configuration);
bool containsSpeech(const std::vector<PCMFrame>& frames, const Configuration& configuration);

}  // namespace sonatra::AudioSpeechActivityDetector

template <>
struct std::hash<sonatra::AudioSpeechActivityDetector::Configuration> {
    std::size_t operator()(const sonatra::AudioSpeechActivityDetector::Configuration& configuration) const noexcept;
};

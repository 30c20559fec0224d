#pragma once

#include <cstddef>
#include <functional>

namespace sonatra {

// What the speech-activity analysis found in a clip. Amplitudes are at full scale 1.0.
struct AudioSpeechActivityAnalysis {
    bool containsSpeech = false;
    double durationSeconds = 0;
    double activeDurationSeconds = 0;
    double longestActiveDurationSeconds = 0;
    float peakAmplitude = 0;
    float averageRMS = 0;
    double speechLikeFrameRatio = 0;  // active windows / all windows

    friend bool operator==(const AudioSpeechActivityAnalysis&, const AudioSpeechActivityAnalysis&) = default;
};

}  // namespace sonatra

template <>
struct std::hash<sonatra::AudioSpeechActivityAnalysis> {
    std::size_t operator()(const sonatra::AudioSpeechActivityAnalysis& analysis) const noexcept;
};

#pragma once

#include <optional>
#include <vector>

namespace sonatrasettings {

// The level bars of the microphone test: one 2-point bar per 4 points of width, the newest
// samples at the trailing end while recording, the whole recording averaged into the bars
// afterwards, the loudest bar at 85 % of the height.
struct WaveformView {
    static constexpr double barWidth = 2;
    static constexpr double barSpacing = 2;
    static constexpr double minimumBarHeight = 3;

    std::vector<float> amplitudes;
    bool isRecording = false;
    double playbackProgress = 0;

    // The bar values, 0 to 1, for a view `width` points wide.
    std::vector<float> getDisplayedAmplitudes(double width) const;
    // The playhead's distance from the leading edge; none while recording or outside (0, 1).
    std::optional<double> playheadOffset(double width) const;

    friend bool operator==(const WaveformView&, const WaveformView&) = default;
};

}  // namespace sonatrasettings

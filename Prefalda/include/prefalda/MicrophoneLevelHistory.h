#pragma once

#include <vector>

namespace prefalda {

// The level meter's last 25 peak levels, oldest first. A new peak level adds a bar only while
// capturing and only when it differs from the last one reported; capture stopping flattens the
// history again. Main thread.
class MicrophoneLevelHistory {
public:
    static constexpr int count = 25;
    static constexpr double floor = 0.05;
    static constexpr double stripHeight = 40;

    // The model's values when the meter is first shown; they add nothing.
    MicrophoneLevelHistory(float peakLevel, bool isCapturing);

    enum class Change { none, sampled, reset };
    // One update of the model's values.
    Change update(float peakLevel, bool isCapturing);

    const std::vector<double>& levels() const { return levels_; }

    // Below the floor (negatives too) to the floor; 1 or more, and not-a-number, to 1.
    static double clamped(float level);
    // A bar's height for a level: 40 points at full scale, never below 4.
    static double barHeight(double level);

private:
    std::vector<double> levels_;
    float lastPeak_;
    bool wasCapturing_;
};

}  // namespace prefalda

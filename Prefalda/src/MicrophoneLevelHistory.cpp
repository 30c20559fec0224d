#include <prefalda/MicrophoneLevelHistory.h>

#include <algorithm>
#include <cmath>

namespace prefalda {

namespace {

bool sameLevel(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

MicrophoneLevelHistory::MicrophoneLevelHistory(float peakLevel, bool isCapturing)
    : levels_(count, floor), lastPeak_(peakLevel), wasCapturing_(isCapturing) {}

MicrophoneLevelHistory::Change MicrophoneLevelHistory::update(float peakLevel, bool isCapturing) {
    Change change = Change::none;
    if (!sameLevel(peakLevel, lastPeak_) && isCapturing) {
        levels_.erase(levels_.begin());
        levels_.push_back(clamped(peakLevel));
        change = Change::sampled;
    }
    lastPeak_ = peakLevel;
    if (wasCapturing_ && !isCapturing) {
        levels_.assign(count, floor);
        change = Change::reset;
    }
    wasCapturing_ = isCapturing;
    return change;
}

double MicrophoneLevelHistory::clamped(float level) {
    if (std::isnan(level) || level >= 1.0f) return 1.0;
    if (level < float(floor)) return float(floor);
    return level;
}

double MicrophoneLevelHistory::barHeight(double level) { return std::max(level * stripHeight, 4.0); }

}  // namespace prefalda

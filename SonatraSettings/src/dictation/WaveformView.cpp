/*
 * Reduces recorded amplitudes to one value per bar for a given width and finds the playhead's
 * position. Both depend on the view's fields and the width alone, so a caller can ask again after
 * any resize.
 */
#include <sonatrasettings/dictation/WaveformView.h>

#include <algorithm>
#include <cmath>

namespace sonatrasettings {

namespace {

// Averages nearly equal runs of samples. Ten samples in four buckets give a step of 2.5 and the
// ranges 0-1, 2-4, 5-6 and 7-9.
std::vector<float> bucketAverages(const std::vector<float>& samples, std::size_t count) {
    const std::size_t n = samples.size();
    const double step = static_cast<double>(n) / static_cast<double>(count);
    std::vector<float> averages;
    averages.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto first = static_cast<std::size_t>(std::floor(step * static_cast<double>(i)));
        const auto last = std::min(n, static_cast<std::size_t>(std::floor(step * static_cast<double>(i + 1))));
        float sum = 0;
        for (std::size_t index = first; index < last; ++index) sum += samples[index];
        averages.push_back(last > first ? sum / static_cast<float>(last - first) : 0.0f);
    }
    return averages;
}

}  // namespace

std::vector<float> WaveformView::getDisplayedAmplitudes(double width) const {
    const double bars = std::trunc(width * 0.25);
    // Written as a negation so that a NaN width also returns empty; past this point values is
    // never empty.
    if (!(bars >= 1)) return {};
    const auto count = static_cast<std::size_t>(bars);
    std::vector<float> values;
    if (amplitudes.size() <= count) {
        // Silence goes in front, keeping the newest samples at the right.
        values.assign(count - amplitudes.size(), 0.0f);
        values.insert(values.end(), amplitudes.begin(), amplitudes.end());
    } else if (isRecording) {
        values.assign(amplitudes.end() - static_cast<std::ptrdiff_t>(count), amplitudes.end());
    } else {
        values = bucketAverages(amplitudes, count);
    }
    const float peak = *std::max_element(values.begin(), values.end());
    // A peak of 0.4 scales by 2.125 to reach 0.85; near silence is not amplified.
    const float scale = peak > 0.005f ? 0.85f / peak : 1.0f;
    for (float& value : values) value = std::min(value * scale, 1.0f);
    return values;
}

std::optional<double> WaveformView::playheadOffset(double width) const {
    if (isRecording || !(playbackProgress > 0 && playbackProgress < 1)) return std::nullopt;
    return playbackProgress * width;
}

}  // namespace sonatrasettings

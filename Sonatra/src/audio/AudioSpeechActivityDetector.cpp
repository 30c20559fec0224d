/*
 * Judges whether a clip holds speech from loudness and zero crossings alone. analyze mixes the
 * frames to one channel and streams them into an Analysis, which cuts them into windows regardless
 * of frame borders. A second pass compares the windows with a threshold taken from the clip's own
 * noise floor, so it can start only after the last window is flushed. The active time and its
 * longest unbroken run then go into the verdict.
 */
#include <sonatra/audio/AudioSpeechActivityDetector.h>

#include <base/HashFeed.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sonatra::AudioSpeechActivityDetector {
namespace {

struct WindowMetrics {
    std::int64_t sampleCount;
    float rms;
    float peak;
    float zeroCrossingRate;
};

// The samples per window: the window duration at the clip's rate, rounded, at least 1. A
// product beyond 64 bits (an infinite one too) gives the largest count, so the final window
// takes the whole clip.
std::int64_t windowLength(double durationSeconds, double sampleRate) {
    const double rounded = std::round(durationSeconds * sampleRate);
    // 0.02 s at 16000 Hz gives 320 samples. Written as a negation so that NaN, which fails every
    // comparison, also ends up as 1.
    if (!(rounded >= 1)) return 1;
    if (rounded >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(rounded);
}

// Keeps two sets of totals: those of the current window, reset at each flush, and those of the
// clip, which are not. After the last add, flushWindowIfNeeded(true) must run before windows() is
// read, or a partly filled window is missing.
class Analysis {
public:
    explicit Analysis(std::int64_t windowLength) : windowLength_(windowLength) {}

    // A crossing needs two neighbours of opposite sign, neither of them zero: 0.1, -0.2, 0.3 has
    // two, while 0.1, 0, -0.2 has none.
    void add(float x) {
        const float magnitude = std::fabs(x);
        const double square = double(x * x);
        clipPeak_ = std::max(clipPeak_, magnitude);
        ++count_;
        // Summed in double, as a float total would lose small squares once a long clip has made it
        // large.
        sumOfSquares_ += square;
        windowPeak_ = std::max(windowPeak_, magnitude);
        // Without branches: on noise a branch here would be mispredicted at every other sample.
        crossings_ += int(!startOfWindow_) & int(previous_ != 0) & int(x != 0) & int((previous_ < 0) != (x < 0));
        clipSumOfSquares_ += square;
        ++clipSamples_;
        previous_ = x;
        startOfWindow_ = false;
        if (count_ == windowLength_) flushWindowIfNeeded(false);
    }

    void flushWindowIfNeeded(bool force) {
        // force closes a partly filled window, but not an empty one, so the divisions by count_
        // below cannot meet zero.
        if (count_ < windowLength_ && !(force && count_ >= 1)) return;
        // n samples form n - 1 neighbouring pairs, so the rate lies between 0 and 1; a single
        // sample has no pair and gets 0.
        const float rate = count_ < 2 ? 0.0f : float(crossings_) / float(count_ - 1);
        windows_.push_back({count_, float(std::sqrt(sumOfSquares_ / double(count_))), windowPeak_, rate});
        count_ = 0;
        sumOfSquares_ = 0;
        windowPeak_ = 0;
        crossings_ = 0;
        previous_ = 0;
        // Keeps the next sample from being compared with one of the closed window, so a sign
        // change across the border is not counted.
        startOfWindow_ = true;
    }

    const std::vector<WindowMetrics>& windows() const { return windows_; }
    std::int64_t clipSamples() const { return clipSamples_; }
    float clipPeak() const { return clipPeak_; }
    // With no samples this would be 0/0, so analyze checks clipSamples() before it calls this.
    float averageRMS() const { return float(std::sqrt(clipSumOfSquares_ / double(clipSamples_))); }

private:
    std::int64_t windowLength_;
    std::int64_t count_ = 0;
    double sumOfSquares_ = 0;
    float windowPeak_ = 0;
    std::int64_t crossings_ = 0;
    float previous_ = 0;
    bool startOfWindow_ = true;
    float clipPeak_ = 0;
    double clipSumOfSquares_ = 0;
    std::int64_t clipSamples_ = 0;
    std::vector<WindowMetrics> windows_;
};

// Each instant is the mean of its channels, at full scale 1.0.
void addFrame(Analysis& analysis, const PCMFrame& frame) {
    const std::int64_t channels = std::max<std::int64_t>(frame.channelCount, 1);
    // Whole instants only: an odd last byte or an incomplete set of channels is dropped. Ten bytes
    // of stereo are five samples, hence two instants.
    const std::int64_t available = std::int64_t(frame.pcm16LittleEndian.size() / 2) / channels;
    // The stated count can shorten the frame but not lengthen it past its bytes; zero or less
    // means use what is there.
    const std::int64_t used = frame.sampleCount >= 1 ? std::min(available, frame.sampleCount) : available;
    const std::uint8_t* bytes = frame.pcm16LittleEndian.data();
    constexpr double fullScale = 1.0 / 32768.0;
    if (channels == 1) {  // the common case; dividing by one channel changes nothing
        for (std::int64_t instant = 0; instant < used; ++instant) {
            std::int16_t sample;
            // memcpy because the byte buffer need not be aligned for 16-bit reads.
            std::memcpy(&sample, bytes + 2 * instant, sizeof sample);
            analysis.add(float(double(sample) * fullScale));
        }
        return;
    }
    for (std::int64_t instant = 0; instant < used; ++instant) {
        double sum = 0;
        for (std::int64_t channel = 0; channel < channels; ++channel) {
            std::int16_t sample;
            std::memcpy(&sample, bytes + 2 * (instant * channels + channel), sizeof sample);
            sum += double(sample);
        }
        // Stereo samples 16384 and 0 average to 8192, which gives 0.25.
        analysis.add(float(sum / double(channels) * fullScale));
    }
}

// Takes the level a fifth of the way up the sorted windows: with 11 windows, index 2, the third
// quietest. Sorting works on a copy, since the run search in analyze needs time order. There must
// be at least one window, as size() - 1 would wrap around on none.
float noiseFloorRMS(const std::vector<WindowMetrics>& windows) {
    std::vector<float> levels;
    levels.reserve(windows.size());
    for (const WindowMetrics& window : windows) levels.push_back(window.rms);
    std::sort(levels.begin(), levels.end());
    const auto index = std::size_t(0.2 * double(levels.size() - 1));
    return levels[std::min(index, levels.size() - 1)];
}

}  // namespace

AudioSpeechActivityAnalysis analyze(const std::vector<PCMFrame>& frames, const Configuration& configuration) {
    // The first positive rate stands for the whole clip, for window length and durations alike.
    // With no such frame, an empty list included, there is no time scale and a default result is
    // returned.
    const auto rated = std::find_if(frames.begin(), frames.end(), [](const PCMFrame& f) { return f.sampleRate > 0; });
    if (rated == frames.end()) return {};
    const double rate = rated->sampleRate;

    Analysis analysis(windowLength(configuration.analysisWindowDurationSeconds, rate));
    for (const PCMFrame& frame : frames) addFrame(analysis, frame);
    analysis.flushWindowIfNeeded(true);
    const auto& windows = analysis.windows();
    // Frames may carry a rate but no samples; leaving here protects noiseFloorRMS and the averages
    // below.
    if (analysis.clipSamples() < 1 || windows.empty()) return {};

    // The louder of a fixed minimum and the scaled noise floor: a floor of 0.01 times 3 against a
    // minimum of 0.005 gives 0.03, so steady background noise raises the bar.
    const float threshold =
        std::max(configuration.minimumRMSAmplitude, noiseFloorRMS(windows) * configuration.noiseFloorMultiplier);
    std::int64_t activeWindows = 0, activeSamples = 0, run = 0, longestRun = 0;
    for (const WindowMetrics& window : windows) {
        const bool active = window.rms >= threshold && window.zeroCrossingRate >= configuration.minimumZeroCrossingRate &&
                            window.zeroCrossingRate <= configuration.maximumZeroCrossingRate;
        if (active) {
            ++activeWindows;
            // Samples are summed rather than windows, so a short last window adds just its real
            // length. For 320-sample windows active, active, quiet, active, the active total is
            // 960 and the longest run 640.
            activeSamples += window.sampleCount;
            run += window.sampleCount;
            longestRun = std::max(longestRun, run);
        } else {
            run = 0;
        }
    }

    AudioSpeechActivityAnalysis result;
    result.durationSeconds = double(analysis.clipSamples()) / rate;
    result.activeDurationSeconds = double(activeSamples) / rate;
    result.longestActiveDurationSeconds = double(longestRun) / rate;
    result.peakAmplitude = analysis.clipPeak();
    result.averageRMS = analysis.averageRMS();
    // A share of windows, not of time: a short last window weighs as much as a full one.
    result.speechLikeFrameRatio = double(activeWindows) / double(windows.size());
    // The last two tests differ: total active time may be scattered over the clip, while the
    // longest run must be unbroken. Reaching a minimum exactly is enough.
    result.containsSpeech = result.durationSeconds >= configuration.minimumClipDurationSeconds &&
                            result.peakAmplitude >= configuration.minimumPeakAmplitude &&
                            result.activeDurationSeconds >= configuration.minimumSpeechDurationSeconds &&
                            result.longestActiveDurationSeconds >= configuration.minimumConsecutiveSpeechDurationSeconds;
    return result;
}

bool containsSpeech(const std::vector<PCMFrame>& frames, const Configuration& configuration) {
    // Runs the full analysis; a caller that also needs the figures should call analyze once and
    // read both from its result.
    return analyze(frames, configuration).containsSpeech;
}

}  // namespace sonatra::AudioSpeechActivityDetector

std::size_t std::hash<sonatra::AudioSpeechActivityDetector::Configuration>::operator()(
    const sonatra::AudioSpeechActivityDetector::Configuration& c) const noexcept {
    // Covers all nine settings that analyze reads, so a setting added there belongs here too if it
    // takes part in equality.
    return (base::HashFeed() << c.analysisWindowDurationSeconds << c.minimumClipDurationSeconds
                             << c.minimumSpeechDurationSeconds << c.minimumConsecutiveSpeechDurationSeconds
                             << c.minimumRMSAmplitude << c.minimumPeakAmplitude << c.noiseFloorMultiplier
                             << c.minimumZeroCrossingRate << c.maximumZeroCrossingRate)
        .value();
}

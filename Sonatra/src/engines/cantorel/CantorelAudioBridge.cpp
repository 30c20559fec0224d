#include <sonatra/engines/cantorel/CantorelAudioBridge.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace sonatra::CantorelAudioBridge {

namespace {

constexpr float sampleScale = 1.0f / 32768.0f;

// The frame's rate truncated toward zero; none when it is not a finite int.
std::optional<int> integerRate(const PCMFrame& frame) {
    if (!std::isfinite(frame.sampleRate)) return std::nullopt;
    const double truncated = std::trunc(frame.sampleRate);
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(truncated);
}

bool needsResampling(std::optional<int> rate, int target) { return rate && *rate != target && *rate >= 1; }

std::int64_t channelsOf(const PCMFrame& frame) { return std::max<std::int64_t>(frame.channelCount, 1); }

// The sample instants of the frame, never more than its bytes hold.
std::int64_t instantCount(const PCMFrame& frame) {
    const std::int64_t whole = static_cast<std::int64_t>(frame.pcm16LittleEndian.size() / 2) / channelsOf(frame);
    return std::min(std::max<std::int64_t>(frame.sampleCount, 0), whole);
}

void appendFirstChannel(const PCMFrame& frame, std::vector<float>& out) {
    const std::int64_t channels = channelsOf(frame);
    const std::int64_t instants = instantCount(frame);
    const auto& bytes = frame.pcm16LittleEndian;
    for (std::int64_t i = 0; i < instants; ++i) {
        const std::size_t at = static_cast<std::size_t>(i * channels) * 2;
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
        out.push_back(static_cast<float>(sample) * sampleScale);
    }
}

// Appends the samples at the target rate; see linearResample.
void appendResampled(const std::vector<float>& samples, int from, int to, std::vector<float>& out) {
    if (samples.empty() || from < 1 || to < 1) {
        out.insert(out.end(), samples.begin(), samples.end());
        return;
    }
    const double ratio = static_cast<double>(to) / from;
    const double length = ratio * static_cast<double>(samples.size());
    if (length < 1) return;
    const auto count = static_cast<std::size_t>(length);
    const std::size_t last = samples.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) / ratio;
        const auto i0 = static_cast<std::size_t>(position);
        const std::size_t i1 = std::min(i0 + 1, last);
        const double fraction = position - static_cast<double>(i0);
        out.push_back(static_cast<float>((1 - fraction) * samples[std::min(i0, last)] + fraction * samples[i1]));
    }
}

// Room for the whole clip at the target rate, so it is converted into one array.
std::size_t totalAtRate(const std::vector<PCMFrame>& frames, int target) {
    double total = 0;
    for (const auto& frame : frames) {
        const auto instants = static_cast<double>(instantCount(frame));
        const auto rate = integerRate(frame);
        total += needsResampling(rate, target) ? instants * target / *rate : instants;
    }
    return static_cast<std::size_t>(total) + frames.size();
}

}  // namespace

std::vector<float> floatSamples(const PCMFrame& frame) {
    std::vector<float> samples;
    appendFirstChannel(frame, samples);
    return samples;
}

std::vector<float> floatSamples(const PCMFrame& frame, int targetSampleRate) {
    auto samples = floatSamples(frame);
    const auto rate = integerRate(frame);
    if (needsResampling(rate, targetSampleRate)) return linearResample(samples, *rate, targetSampleRate);
    return samples;
}

std::vector<float> pcmFramesToFloat32(const std::vector<PCMFrame>& frames, int targetSampleRate) {
    const bool alreadyThere = std::all_of(frames.begin(), frames.end(), [&](const PCMFrame& frame) {
        return integerRate(frame) == targetSampleRate && frame.channelCount == 1;
    });
    std::vector<float> samples;
    if (alreadyThere) {
        samples.reserve(totalAtRate(frames, targetSampleRate));
        for (const auto& frame : frames) appendFirstChannel(frame, samples);
        return samples;
    }
    samples.reserve(totalAtRate(frames, targetSampleRate));
    std::vector<float> frameSamples;
    for (const auto& frame : frames) {
        frameSamples.clear();
        appendFirstChannel(frame, frameSamples);
        const auto rate = integerRate(frame);
        if (needsResampling(rate, targetSampleRate))
            appendResampled(frameSamples, *rate, targetSampleRate, samples);
        else
            samples.insert(samples.end(), frameSamples.begin(), frameSamples.end());
    }
    return samples;
}

std::vector<float> linearResample(const std::vector<float>& samples, int from, int to) {
    std::vector<float> out;
    appendResampled(samples, from, to, out);
    return out;
}

}  // namespace sonatra::CantorelAudioBridge

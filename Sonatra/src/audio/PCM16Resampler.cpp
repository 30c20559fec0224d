#include <sonatra/audio/PCM16Resampler.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sonatra {

PCMFrame PCM16Resampler::resample(const PCMFrame& frame, double targetSampleRate) {
    if (frame.channelCount != 1 || !(frame.sampleRate > 0) || !(targetSampleRate > 0) || frame.sampleRate == targetSampleRate)
        return frame;
    const auto& bytes = frame.pcm16LittleEndian;
    const std::size_t n = bytes.size() / 2;
    if (n == 0) return {{}, targetSampleRate, frame.channelCount, 0};
    std::vector<std::int32_t> samples(n);
    for (std::size_t i = 0; i < n; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));

    const double ratio = targetSampleRate / frame.sampleRate;
    const auto count = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::round(ratio * static_cast<double>(n))));
    base::Bytes out(static_cast<std::size_t>(count) * 2);
    const auto last = static_cast<double>(n - 1);
    for (std::int64_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) / ratio;
        const double base = std::clamp(std::floor(position), 0.0, last);
        const auto at = static_cast<std::size_t>(base);
        const std::size_t next = std::min(at + 1, n - 1);
        const double value = (position - base) * (samples[next] - samples[at]) + samples[at];
        const auto sample = static_cast<std::int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
        out[2 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) & 0xff);
        out[2 * static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8);
    }
    return {std::move(out), targetSampleRate, frame.channelCount, count};
}

}  // namespace sonatra

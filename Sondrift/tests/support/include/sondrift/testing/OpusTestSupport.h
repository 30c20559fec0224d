#pragma once

// Opus packets as the remote sends them, made with libopus's own encoder: CELT-only (restricted
// low delay), 16 kHz mono, wideband, 32 kbit/s, 20 ms frames.
#include <sondrift/testing/RemoteReportStream.h>

#include <opus.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace opus_test {

using Packet = std::vector<std::uint8_t>;

constexpr int frameSamples = sondrift::testing::RemoteReportStream::frameSamples;

// 16 kHz mono samples as packets of 20 ms; a last partial frame is padded with silence.
inline std::vector<Packet> encodeSamples(const std::vector<opus_int16>& samples) {
    return sondrift::testing::RemoteReportStream::encode(samples);
}

inline std::vector<Packet> encodeTone(double frequency, int packetCount, double amplitude = 12000) {
    std::vector<opus_int16> samples(static_cast<std::size_t>(packetCount) * frameSamples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<opus_int16>(amplitude * std::sin(2 * std::numbers::pi * frequency * (static_cast<double>(i) / 16000.0)));
    }
    return encodeSamples(samples);
}

// The frequency of a tone from its rising zero crossings.
inline double zeroCrossingFrequency(const std::vector<std::int16_t>& samples, double sampleRate = 16000) {
    int rising = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ++rising;
    return rising * sampleRate / static_cast<double>(samples.size());
}

inline std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& pcm16LittleEndian) {
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i + 1 < pcm16LittleEndian.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(pcm16LittleEndian[i] | pcm16LittleEndian[i + 1] << 8));
    return samples;
}

}  // namespace opus_test

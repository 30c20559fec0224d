#pragma once

#include <base/Base64.h>
#include <base/Json.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sonatra {

// One block of audio: signed 16-bit little-endian samples, channels interleaved.
struct PCMFrame {
    base::Bytes pcm16LittleEndian;
    double sampleRate = 0;           // hertz
    std::int64_t channelCount = 0;
    std::int64_t sampleCount = 0;    // sample instants, one per channel group

    friend bool operator==(const PCMFrame&, const PCMFrame&) = default;
};

// {"pcm16LittleEndian": "<Base64>", "sampleRate": ..., "channelCount": ..., "sampleCount": ...}
void to_json(base::Json& json, const PCMFrame& frame);
void from_json(const base::Json& json, PCMFrame& frame);

}  // namespace sonatra

template <>
struct std::hash<sonatra::PCMFrame> {
    std::size_t operator()(const sonatra::PCMFrame& frame) const noexcept;
};

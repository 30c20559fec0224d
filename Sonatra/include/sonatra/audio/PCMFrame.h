#pragma once

#include <base/Base64.h>
#include <base/Fields.h>
#include <base/Json.h>

#include <cstdint>
#include <tuple>

namespace sonatra {

// One block of audio: signed 16-bit little-endian samples, channels interleaved.
struct PCMFrame {
    base::Bytes pcm16LittleEndian;
    double sampleRate = 0;           // hertz
    std::int64_t channelCount = 0;
    std::int64_t sampleCount = 0;    // sample instants, one per channel group

    friend bool operator==(const PCMFrame&, const PCMFrame&) = default;
};

// The listed keys in order, the bytes in Base64:
// {"pcm16LittleEndian": "AQD+/w==", "sampleRate": 16000.0, "channelCount": 1, "sampleCount": 2}
void to_json(base::Json& json, const PCMFrame& frame);
void from_json(const base::Json& json, PCMFrame& frame);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::PCMFrame> {
    static constexpr std::tuple list{Field{"pcm16LittleEndian", &sonatra::PCMFrame::pcm16LittleEndian},
                                     Field{"sampleRate", &sonatra::PCMFrame::sampleRate},
                                     Field{"channelCount", &sonatra::PCMFrame::channelCount},
                                     Field{"sampleCount", &sonatra::PCMFrame::sampleCount}};
};

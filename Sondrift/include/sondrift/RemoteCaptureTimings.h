#pragma once

#include <base/Fields.h>

#include <cstdint>

namespace sondrift {

// The capture queue's time on one remote capture, in seconds of the shared clock: decoding the
// remote's packets to PCM and writing the blocks into the shared audio ring file, over the whole
// capture and, apart, for the packets that were still waiting when the drain was asked for (the
// part of the work that follows the button's release).
struct RemoteCaptureTimings {
    std::int64_t decodedFrames = 0;
    double decodingSeconds = 0;
    double ringWritingSeconds = 0;
    std::int64_t drainedFrames = 0;
    double drainDecodingSeconds = 0;
    double drainRingWritingSeconds = 0;

    friend bool operator==(const RemoteCaptureTimings&, const RemoteCaptureTimings&) = default;
};

}  // namespace sondrift

template <>
struct base::Fields<sondrift::RemoteCaptureTimings> {
    using R = sondrift::RemoteCaptureTimings;
    static constexpr std::tuple list{
        Field{"decodedFrames", &R::decodedFrames},
        Field{"decodingSeconds", &R::decodingSeconds},
        Field{"ringWritingSeconds", &R::ringWritingSeconds},
        Field{"drainedFrames", &R::drainedFrames},
        Field{"drainDecodingSeconds", &R::drainDecodingSeconds},
        Field{"drainRingWritingSeconds", &R::drainRingWritingSeconds},
    };
};

#pragma once

#include <cstdint>

namespace keelbase {

// One finger on the remote's touch surface at one moment, in the units of the touch-surface
// frames. `state` is the frame's raw phase code; the transport assigns and reads the codes.
struct SiriRemoteTouchPoint {
    std::int32_t id = 0;
    float x = 0;
    float y = 0;
    std::uint32_t state = 0;

    friend bool operator==(const SiriRemoteTouchPoint&, const SiriRemoteTouchPoint&) = default;
};

}  // namespace keelbase

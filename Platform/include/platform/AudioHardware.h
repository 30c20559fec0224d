#pragma once

#include <functional>
#include <memory>

namespace platform {

// The audio server's devices as a whole.
class AudioHardware {
public:
    virtual ~AudioHardware() = default;

    // Calls `handler` on the server's thread whenever the input devices or the default input
    // change, replacing an earlier handler; null stops the calls, and once that returns none
    // runs. False when the server cannot be reached: then nothing is called.
    virtual bool observeInputDevices(std::function<void()> handler) = 0;

    // The audio server's (libpulse).
    static std::unique_ptr<AudioHardware> makeDefault();
};

}  // namespace platform

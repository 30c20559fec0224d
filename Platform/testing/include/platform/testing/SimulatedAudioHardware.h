#pragma once

#include <platform/AudioHardware.h>

#include <mutex>

namespace platform::testing {

// Audio hardware whose device-change notification the test fires. Safe from any thread.
class SimulatedAudioHardware final : public AudioHardware {
public:
    bool observeInputDevices(std::function<void()> handler) override;

    // Later observations fail, as with an unreachable server.
    void setReachable(bool reachable);
    // Calls the handler on the calling thread; false when nothing observes.
    bool fire();

private:
    std::mutex mutex_;
    std::function<void()> handler_;
    bool reachable_ = true;
};

}  // namespace platform::testing

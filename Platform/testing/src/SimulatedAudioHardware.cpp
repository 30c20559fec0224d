#include <platform/testing/SimulatedAudioHardware.h>

namespace platform::testing {

bool SimulatedAudioHardware::observeInputDevices(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = reachable_ ? std::move(handler) : nullptr;
    return reachable_ || !handler;
}

void SimulatedAudioHardware::setReachable(bool reachable) {
    std::lock_guard lock(mutex_);
    reachable_ = reachable;
}

bool SimulatedAudioHardware::fire() {
    std::lock_guard lock(mutex_);
    if (!handler_) return false;
    handler_();
    return true;
}

}  // namespace platform::testing

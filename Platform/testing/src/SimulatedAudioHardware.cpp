/*
 * Keeps a table of audio properties in memory, along with one handler for input device changes.
 * define() and removeObject() shape the table from outside, property() and setProperty() go
 * through the readable and writable flags, and value() and writes() let the caller inspect the
 * outcome. A mutex guards all of this state.
 */
#include <platform/testing/SimulatedAudioHardware.h>

namespace platform::testing {

bool SimulatedAudioHardware::observeInputDevices(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = reachable_ ? std::move(handler) : nullptr;
    // The handler is moved from only when reachable, so this test still sees the original
    // argument. While unreachable, clearing with an empty handler succeeds, and installing a real
    // one fails and drops the previous one.
    return reachable_ || !handler;
}

void SimulatedAudioHardware::setReachable(bool reachable) {
    std::lock_guard lock(mutex_);
    reachable_ = reachable;
}

bool SimulatedAudioHardware::fire() {
    std::lock_guard lock(mutex_);
    if (!handler_) return false;
    // Runs with the mutex held, so replacing the handler from another thread waits for this call
    // to end. The handler must not wait for a thread that needs this object.
    handler_();
    return true;
}

SimulatedAudioHardware::Key SimulatedAudioHardware::key(std::uint32_t object, const AudioPropertyAddress& address) {
    return {object, address.selector, address.scope, address.element};
}

bool SimulatedAudioHardware::hasProperty(std::uint32_t object, const AudioPropertyAddress& address) {
    std::lock_guard lock(mutex_);
    return properties_.contains(key(object, address));
}

std::optional<std::uint32_t> SimulatedAudioHardware::property(std::uint32_t object, const AudioPropertyAddress& address) {
    std::lock_guard lock(mutex_);
    const auto found = properties_.find(key(object, address));
    // A property defined with value 1, unreadable but writable, exists for hasProperty() and gives
    // nothing here, yet setProperty() can change it to 2 and value() then returns 2.
    if (found == properties_.end() || !found->second.readable) return std::nullopt;
    return found->second.value;
}

bool SimulatedAudioHardware::setProperty(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t value) {
    std::lock_guard lock(mutex_);
    const auto found = properties_.find(key(object, address));
    if (found == properties_.end() || !found->second.writable) return false;
    found->second.value = value;
    // Refused writes return earlier and leave no entry.
    writes_.push_back({object, address, value});
    return true;
}

void SimulatedAudioHardware::define(std::uint32_t object, const AudioPropertyAddress& address, std::uint32_t value,
                                    bool readable, bool writable) {
    std::lock_guard lock(mutex_);
    properties_[key(object, address)] = {value, readable, writable};
}

void SimulatedAudioHardware::removeObject(std::uint32_t object) {
    std::lock_guard lock(mutex_);
    std::erase_if(properties_, [&](const auto& entry) { return std::get<0>(entry.first) == object; });
}

std::optional<std::uint32_t> SimulatedAudioHardware::value(std::uint32_t object, const AudioPropertyAddress& address) const {
    std::lock_guard lock(mutex_);
    const auto found = properties_.find(key(object, address));
    if (found == properties_.end()) return std::nullopt;
    return found->second.value;
}

std::vector<SimulatedAudioHardware::Write> SimulatedAudioHardware::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

}  // namespace platform::testing

/*
 * Stands in for multitouch hardware: a test adds devices and plays frames, while the code that
 * uses them lists, registers and starts them as it would real ones. Registering a callback and
 * starting a device are tracked separately, and play() delivers a frame only where both have been
 * done. The calls made through the source's interface are logged in order, failed ones included,
 * for the test to compare with calls(). One mutex guards the devices, the callbacks and the log.
 */
#include <platform/testing/SimulatedMultitouchSource.h>

#include <thread>

namespace platform::testing {

MultitouchDevice SimulatedMultitouchSource::addDevice(Device device) {
    std::lock_guard lock(mutex_);
    // Ids count up from 1, so 0 is never handed out. They stay unique because no method here
    // removes a device.
    const MultitouchDevice id = devices_.size() + 1;
    devices_.emplace(id, device);
    return id;
}

// Runs the callbacks on a thread other than the caller's, but returns only once the frames are
// through. That join is what lets the lambda capture the parameters by reference.
void SimulatedMultitouchSource::play(MultitouchDevice device, std::vector<std::vector<MultitouchContact>> frames) {
    std::thread worker([&] {
        for (const auto& frame : frames) {
            // Held while the frame runs, as a real source's unregistering waits for its frame.
            std::lock_guard lock(mutex_);
            // Looked up afresh for each frame, so a stop or an unregistering between two frames
            // ends the delivery of the rest.
            auto callback = callbacks_.find(device);
            if (callback != callbacks_.end() && started_.contains(device)) callback->second(frame);
        }
    });
    worker.join();
}

std::set<MultitouchDevice> SimulatedMultitouchSource::registeredDevices() const {
    std::lock_guard lock(mutex_);
    std::set<MultitouchDevice> registered;
    for (const auto& [device, callback] : callbacks_) registered.insert(device);
    return registered;
}

std::set<MultitouchDevice> SimulatedMultitouchSource::startedDevices() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::vector<std::string> SimulatedMultitouchSource::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Takes no lock itself: callers already hold mutex_, which also keeps the log in the order in
// which the calls took effect.
void SimulatedMultitouchSource::record(std::string call) { calls_.push_back(std::move(call)); }

std::optional<std::vector<MultitouchDevice>> SimulatedMultitouchSource::deviceList() {
    std::lock_guard lock(mutex_);
    record("deviceList");
    if (!listReadable) return std::nullopt;
    std::vector<MultitouchDevice> list;
    for (const auto& [device, description] : devices_) list.push_back(device);
    return list;
}

std::optional<MultitouchDimensions> SimulatedMultitouchSource::sensorDimensions(MultitouchDevice device) {
    std::lock_guard lock(mutex_);
    record("sensorDimensions");
    if (!offersSensorDimensions) return std::nullopt;
    // Tells two cases apart: nullopt above means that the query is not offered at all, default
    // dimensions mean that this device has no sensor size set. An id that addDevice() never
    // returned makes at() throw.
    return devices_.at(device).sensor.value_or(MultitouchDimensions{});
}

MultitouchDimensions SimulatedMultitouchSource::surfaceDimensions(MultitouchDevice device) {
    std::lock_guard lock(mutex_);
    record("surfaceDimensions");
    return devices_.at(device).surface;
}

std::optional<bool> SimulatedMultitouchSource::isBuiltIn(MultitouchDevice device) {
    std::lock_guard lock(mutex_);
    record("isBuiltIn");
    if (!offersBuiltInFlag) return std::nullopt;
    return devices_.at(device).builtIn;
}

void SimulatedMultitouchSource::registerFrameCallback(MultitouchDevice device, FrameCallback callback) {
    std::lock_guard lock(mutex_);
    record("register");
    // Registering again for the same device replaces its earlier callback.
    callbacks_[device] = std::move(callback);
}

void SimulatedMultitouchSource::unregisterFrameCallback(MultitouchDevice device) {
    std::lock_guard lock(mutex_);
    record("unregister");
    callbacks_.erase(device);
}

std::int32_t SimulatedMultitouchSource::start(MultitouchDevice device) {
    std::lock_guard lock(mutex_);
    record("start");
    const std::int32_t status = devices_.at(device).startStatus;
    // A status other than 0 is returned without marking the device as started, so a test can play
    // a device that refuses to start.
    if (status == 0) started_.insert(device);
    return status;
}

void SimulatedMultitouchSource::stop(MultitouchDevice device) {
    std::lock_guard lock(mutex_);
    record("stop");
    started_.erase(device);
}

}  // namespace platform::testing

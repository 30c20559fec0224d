#pragma once

#include <platform/MultitouchSource.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace platform::testing {

// Scripted touch surfaces. play() delivers frames on a worker thread to the device's callback
// while it is registered and started, and returns once they are delivered.
class SimulatedMultitouchSource final : public MultitouchSource {
public:
    struct Device {
        std::optional<MultitouchDimensions> sensor;
        MultitouchDimensions surface;
        bool builtIn = false;
        std::int32_t startStatus = 0;
    };

    bool loaded = true;
    bool offersSensorDimensions = true;
    bool offersBuiltInFlag = true;
    bool listReadable = true;

    MultitouchDevice addDevice(Device device);
    void play(MultitouchDevice device, std::vector<std::vector<MultitouchContact>> frames);

    std::set<MultitouchDevice> registeredDevices() const;
    std::set<MultitouchDevice> startedDevices() const;
    // Every call made of the source, by name, in order.
    std::vector<std::string> calls() const;

    bool isLoaded() const override { return loaded; }
    std::optional<std::vector<MultitouchDevice>> deviceList() override;
    std::optional<MultitouchDimensions> sensorDimensions(MultitouchDevice device) override;
    MultitouchDimensions surfaceDimensions(MultitouchDevice device) override;
    std::optional<bool> isBuiltIn(MultitouchDevice device) override;
    void registerFrameCallback(MultitouchDevice device, FrameCallback callback) override;
    void unregisterFrameCallback(MultitouchDevice device) override;
    std::int32_t start(MultitouchDevice device) override;
    void stop(MultitouchDevice device) override;

private:
    void record(std::string call);

    mutable std::mutex mutex_;
    std::map<MultitouchDevice, Device> devices_;
    std::map<MultitouchDevice, FrameCallback> callbacks_;
    std::set<MultitouchDevice> started_;
    std::vector<std::string> calls_;
};

}  // namespace platform::testing

/*
 * Simulates a system's HID devices and the managers that watch them. The system's shared State
 * lists the attached devices and living managers; arrive() and remove() change the device list and
 * then tell each manager, which passes the news on if it is open and its matching list fits. Input
 * reports take a shorter path, straight from sendReport() to the handler set on the device.
 */
#include <platform/testing/SimulatedHidManager.h>

#include <algorithm>

namespace platform::testing {

HidProperty SimulatedHidDevice::property(std::string_view key) const {
    auto found = properties_.find(std::string(key));
    // An unknown key gives a default-constructed property rather than an error.
    return found == properties_.end() ? HidProperty{} : found->second;
}

void SimulatedHidDevice::setInputReportHandler(std::size_t capacity, InputReportHandler handler) {
    capacities_.push_back(capacity);
    handler_ = std::move(handler);
}

bool SimulatedHidDevice::sendReport(std::uint32_t reportID, std::vector<std::uint8_t> bytes) {
    // False tells the caller that nobody was listening, for instance after close() or remove()
    // cleared the handler.
    if (!handler_) return false;
    handler_(reportID, bytes);
    return true;
}

namespace {

class SimulatedManager;

}  // namespace

struct SimulatedHidSystem::State {
    std::vector<std::shared_ptr<SimulatedHidDevice>> devices;
    std::vector<SimulatedManager*> managers;
    std::vector<HidMatch> lastMatching;
};

namespace {

bool matches(const std::vector<HidMatch>& matching, const HidDevice& device) {
    auto number = [&](const char* key) {
        HidProperty value = device.property(key);
        // A missing or non-integer property counts as -1, so such a device fits only an entry that
        // holds -1 there.
        return std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) : -1;
    };
    HidMatch match{number("VendorID"), number("ProductID")};
    // Both numbers must agree: a device with 10 and 20 fits {10, 20} but not {10, 21}. An empty
    // list matches no device.
    return std::ranges::find(matching, match) != matching.end();
}

class SimulatedManager final : public HidManager {
public:
    SimulatedManager(std::shared_ptr<SimulatedHidSystem::State> state, std::int32_t openResult)
        : state_(std::move(state)), openResult_(openResult) {
        state_->managers.push_back(this);
    }
    ~SimulatedManager() override { std::erase(state_->managers, this); }

    void setDeviceMatching(std::vector<HidMatch> matches) override {
        // Each manager filters by its own copy, while the shared one holds whatever was set last
        // by any of them.
        matching_ = matches;
        state_->lastMatching = std::move(matches);
    }
    void setDeviceMatchedHandler(DeviceHandler handler) override { matched_ = std::move(handler); }
    void setDeviceRemovedHandler(DeviceHandler handler) override { removed_ = std::move(handler); }
    std::int32_t open() override {
        // Only a result of 0 opens the manager. Devices already attached are not announced;
        // copyDevices() lists them.
        isOpen_ = openResult_ == 0;
        return openResult_;
    }
    void close() override {
        isOpen_ = false;
        for (const auto& device : state_->devices)
            if (matches(matching_, *device)) device->clearInputReportHandler();
    }
    // Works whether or not the manager is open, and gives an empty list, not nullopt, when nothing
    // matches.
    std::optional<std::vector<HidDeviceHandle>> copyDevices() const override {
        std::vector<HidDeviceHandle> found;
        for (const auto& device : state_->devices)
            if (matches(matching_, *device)) found.push_back(device);
        return found;
    }

    bool isOpen() const { return isOpen_; }
    void report(const std::shared_ptr<SimulatedHidDevice>& device, bool arrived) {
        if (!isOpen_ || !matches(matching_, *device)) return;
        const DeviceHandler& handler = arrived ? matched_ : removed_;
        if (handler) handler(device);
    }

private:
    std::shared_ptr<SimulatedHidSystem::State> state_;
    std::int32_t openResult_;
    std::vector<HidMatch> matching_;
    DeviceHandler matched_, removed_;
    bool isOpen_ = false;
};

}  // namespace

SimulatedHidSystem::SimulatedHidSystem() : state_(std::make_shared<State>()) {}

// Attaches silently, as if the device had been there from the start; arrive() also notifies the
// managers.
std::shared_ptr<SimulatedHidDevice> SimulatedHidSystem::addDevice(std::map<std::string, HidProperty> properties) {
    auto device = std::make_shared<SimulatedHidDevice>(std::move(properties));
    state_->devices.push_back(device);
    return device;
}

std::shared_ptr<SimulatedHidDevice> SimulatedHidSystem::arrive(std::map<std::string, HidProperty> properties) {
    auto device = addDevice(std::move(properties));
    // Runs over a copy, so a handler that creates a manager does not disturb the loop; the new
    // manager is not told of this arrival.
    for (SimulatedManager* manager : std::vector(state_->managers)) manager->report(device, true);
    return device;
}

void SimulatedHidSystem::remove(const std::shared_ptr<SimulatedHidDevice>& device) {
    // Taken off the list and cut off from reports before the managers hear of it, so a removal
    // handler no longer finds the device in copyDevices().
    std::erase(state_->devices, device);
    device->clearInputReportHandler();
    for (SimulatedManager* manager : std::vector(state_->managers)) manager->report(device, false);
}

HidManagerFactory SimulatedHidSystem::factory() {
    return [this]() -> std::unique_ptr<HidManager> {
        // createSucceeds and openResult are read when a manager is created, so changing openResult
        // does not affect existing managers. The system must outlive its factory.
        if (!createSucceeds) return nullptr;
        return std::make_unique<SimulatedManager>(state_, openResult);
    };
}

std::size_t SimulatedHidSystem::openManagerCount() const {
    return std::ranges::count_if(state_->managers, [](SimulatedManager* manager) { return manager->isOpen(); });
}

std::vector<HidMatch> SimulatedHidSystem::lastMatching() const { return state_->lastMatching; }

}  // namespace platform::testing

#pragma once

#include <pellucor/ConnectedRemoteHIDDevice.h>
#include <pellucor/ConnectedRemoteHIDSnapshot.h>
#include <pellucor/PellucorEvent.h>
#include <pellucor/SiriRemoteReportParser.h>

#include <platform/HidManager.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellucor {

// Listens to the HID interfaces of remotes connected to the computer and turns their input
// reports into raw payloads and events. Everything, callbacks included, runs on the main thread;
// all interfaces feed one report parser for the service's whole life.
class ConnectedRemoteHIDService {
public:
    std::function<void(const ConnectedRemoteHIDSnapshot&)> onSnapshotChanged;
    std::function<void(const std::vector<PellucorEvent>&)> onTransportEvents;
    std::function<void(const std::vector<std::uint8_t>&)> onRawPayload;

    // `productNamePrefix` also accepts interfaces of Apple's vendor id whose name begins with it.
    explicit ConnectedRemoteHIDService(std::optional<std::string> productNamePrefix,
                                       platform::HidManagerFactory makeManager = platform::systemHidManagerFactory());
    ~ConnectedRemoteHIDService();
    ConnectedRemoteHIDService(const ConnectedRemoteHIDService&) = delete;
    ConnectedRemoteHIDService& operator=(const ConnectedRemoteHIDService&) = delete;

    void startListening();
    void stopListening();

    const std::string& status() const { return status_; }
    bool isListening() const { return isListening_; }

    // The summary of an interface; none for one without a product name.
    static std::optional<ConnectedRemoteHIDDevice> summarize(const platform::HidDevice& device);
    bool accepts(const ConnectedRemoteHIDDevice& summary) const;

private:
    void refreshConnectedDevices();
    void record(const ConnectedRemoteHIDDevice& summary, const platform::HidDeviceHandle& device);
    void handleMatchedDevice(const platform::HidDeviceHandle& device);
    void handleRemovedDevice(const platform::HidDeviceHandle& device);
    void handleInputReport(std::uint32_t reportID, std::span<const std::uint8_t> reportBytes);
    void forgetDevices();
    void publishSnapshot();
    std::string listeningStatus() const;

    const std::optional<std::string> productNamePrefix_;
    const platform::HidManagerFactory makeManager_;
    std::unique_ptr<platform::HidManager> manager_;
    std::map<std::string, ConnectedRemoteHIDDevice> devices_;
    std::map<std::string, platform::HidDeviceHandle> hidDevicesByID_;
    bool isListening_ = false;
    std::string status_ = "Idle";
    SiriRemoteReportParser reportParser_;
};

}  // namespace pellucor

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A property of a HID device: a text, a number, or nothing.
using HidProperty = std::variant<std::monostate, std::string, std::int64_t>;

// One HID interface the system knows. Handles stay valid (and answer their properties) after
// the device is gone, so a removal can still be told apart.
class HidDevice {
public:
    using InputReportHandler = std::function<void(std::uint32_t reportID, std::span<const std::uint8_t> bytes)>;

    // Keys: "Product", "RegistryID", "LocationID", "PrimaryUsagePage", "PrimaryUsage", "Transport",
    // "VendorID", "ProductID", "MaxInputReportSize".
    virtual HidProperty property(std::string_view key) const = 0;
    // Delivers every input report, read into a buffer of `capacity` bytes, until replaced or
    // cleared; a new handler takes over only once it is in place.
    virtual void setInputReportHandler(std::size_t capacity, InputReportHandler handler) = 0;
    virtual void clearInputReportHandler() = 0;

protected:
    ~HidDevice() = default;
};

using HidDeviceHandle = std::shared_ptr<HidDevice>;

struct HidMatch {
    std::int64_t vendorID = 0;
    std::int64_t productID = 0;
    friend bool operator==(const HidMatch&, const HidMatch&) = default;
};

// The system's HID device list, filtered by vendor and product. Everything, the callbacks
// included, happens on the main thread.
class HidManager {
public:
    using DeviceHandler = std::function<void(const HidDeviceHandle&)>;

    virtual ~HidManager() = default;

    virtual void setDeviceMatching(std::vector<HidMatch> matches) = 0;
    virtual void setDeviceMatchedHandler(DeviceHandler handler) = 0;
    virtual void setDeviceRemovedHandler(DeviceHandler handler) = 0;
    // 0 on success, else a 32-bit result code; arrivals and removals are reported only while open.
    virtual std::int32_t open() = 0;
    // Stops every callback of the manager and of its devices.
    virtual void close() = 0;
    // The matching devices present now; none when the list cannot be read.
    virtual std::optional<std::vector<HidDeviceHandle>> copyDevices() const = 0;
};

// Makes a manager, or null when none can be made.
using HidManagerFactory = std::function<std::unique_ptr<HidManager>()>;

// The system's own: udev's hidraw nodes, their hid parents' properties and reads on the node.
// Reading a node needs a udev rule (uaccess) or root.
HidManagerFactory systemHidManagerFactory();

}  // namespace platform

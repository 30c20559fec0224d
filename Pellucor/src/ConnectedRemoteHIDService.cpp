#include <pellucor/ConnectedRemoteHIDService.h>

#include <base/Text.h>

#include <algorithm>
#include <cstdio>

namespace pellucor {

namespace {

constexpr std::size_t minimumReportBufferSize = 64;

std::int64_t number(const platform::HidDevice& device, std::string_view key) {
    platform::HidProperty value = device.property(key);
    const auto* found = std::get_if<std::int64_t>(&value);
    return found ? *found : 0;
}

std::optional<std::string> text(const platform::HidDevice& device, std::string_view key) {
    platform::HidProperty value = device.property(key);
    const auto* found = std::get_if<std::string>(&value);
    return found ? std::optional(*found) : std::nullopt;
}

std::string hexCode(std::int32_t code) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "0x%08X", static_cast<std::uint32_t>(code));
    return digits;
}

std::vector<platform::HidMatch> remoteMatchingSet() {
    std::vector<platform::HidMatch> matches;
    for (std::int64_t productID : ConnectedRemoteHIDDevice::knownSiriRemoteProductIDs)
        matches.push_back({ConnectedRemoteHIDDevice::appleVendorID, productID});
    return matches;
}

// Numbered reports start with their id; a report whose bytes lack it gets it in front.
std::vector<std::uint8_t> payloadOf(std::uint32_t reportID, std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
    if (reportID >= 1 && reportID <= 255 && (bytes.empty() || bytes.front() != reportID))
        payload.insert(payload.begin(), static_cast<std::uint8_t>(reportID));
    return payload;
}

}  // namespace

ConnectedRemoteHIDService::ConnectedRemoteHIDService(std::optional<std::string> productNamePrefix,
                                                     platform::HidManagerFactory makeManager)
    : productNamePrefix_(std::move(productNamePrefix)), makeManager_(std::move(makeManager)) {}

ConnectedRemoteHIDService::~ConnectedRemoteHIDService() { stopListening(); }

std::optional<ConnectedRemoteHIDDevice> ConnectedRemoteHIDService::summarize(const platform::HidDevice& device) {
    std::optional<std::string> name = text(device, "Product");
    if (!name || name->empty()) return std::nullopt;
    ConnectedRemoteHIDDevice summary;
    std::int64_t registryID = number(device, "RegistryID");
    summary.usagePage = number(device, "PrimaryUsagePage");
    summary.usage = number(device, "PrimaryUsage");
    summary.id = registryID != 0 ? std::to_string(registryID)
                                 : *name + "-" + std::to_string(number(device, "LocationID")) + "-" +
                                       std::to_string(summary.usagePage) + "-" + std::to_string(summary.usage);
    summary.name = *name;
    summary.transport = text(device, "Transport").value_or("Unknown");
    summary.vendorID = number(device, "VendorID");
    summary.productID = number(device, "ProductID");
    return summary;
}

bool ConnectedRemoteHIDService::accepts(const ConnectedRemoteHIDDevice& summary) const {
    if (summary.vendorID != ConnectedRemoteHIDDevice::appleVendorID) return false;
    if (ConnectedRemoteHIDDevice::isKnownSiriRemoteProductID(summary.productID)) return true;
    std::string name = base::lowercased(summary.name);
    for (std::string_view word : {"remote", "siri", "apple tv"})
        if (name.find(word) != std::string::npos) return true;
    if (!productNamePrefix_) return false;
    return name.starts_with(base::lowercased(*productNamePrefix_));
}

void ConnectedRemoteHIDService::startListening() {
    if (isListening_) return;
    if (manager_) stopListening();
    manager_ = makeManager_ ? makeManager_() : nullptr;
    if (!manager_) {
        status_ = "Could not create HID manager";
        publishSnapshot();
        return;
    }
    manager_->setDeviceMatching(remoteMatchingSet());
    manager_->setDeviceMatchedHandler([this](const platform::HidDeviceHandle& device) { handleMatchedDevice(device); });
    manager_->setDeviceRemovedHandler([this](const platform::HidDeviceHandle& device) { handleRemovedDevice(device); });
    if (std::int32_t result = manager_->open(); result != 0) {
        status_ = "Could not open HID manager: " + hexCode(result);
        manager_.reset();
        publishSnapshot();
        return;
    }
    refreshConnectedDevices();
    isListening_ = true;
    status_ = listeningStatus();
    publishSnapshot();
}

std::string ConnectedRemoteHIDService::listeningStatus() const {
    const std::string label = productNamePrefix_.value_or("Siri Remote");
    const std::size_t count = devices_.size();
    if (count == 0) return "Listening for connected " + label + " HID devices";
    return "Listening to " + std::to_string(count) + " connected " + label + " HID interface" + (count == 1 ? "" : "s");
}

void ConnectedRemoteHIDService::stopListening() {
    if (!manager_) return;
    manager_->close();
    manager_.reset();
    forgetDevices();
    isListening_ = false;
    status_ = "Stopped";
    publishSnapshot();
}

void ConnectedRemoteHIDService::forgetDevices() {
    for (const auto& [id, device] : hidDevicesByID_) device->clearInputReportHandler();
    devices_.clear();
    hidDevicesByID_.clear();
}

void ConnectedRemoteHIDService::refreshConnectedDevices() {
    forgetDevices();
    std::optional<std::vector<platform::HidDeviceHandle>> present = manager_->copyDevices();
    if (!present) return;
    for (const platform::HidDeviceHandle& device : *present) {
        std::optional<ConnectedRemoteHIDDevice> summary = summarize(*device);
        if (summary && accepts(*summary)) record(*summary, device);
    }
}

void ConnectedRemoteHIDService::record(const ConnectedRemoteHIDDevice& summary, const platform::HidDeviceHandle& device) {
    devices_[summary.id] = summary;
    hidDevicesByID_[summary.id] = device;
    const auto capacity = static_cast<std::size_t>(std::max<std::int64_t>(
        number(*device, "MaxInputReportSize"), static_cast<std::int64_t>(minimumReportBufferSize)));
    device->setInputReportHandler(capacity, [this](std::uint32_t reportID, std::span<const std::uint8_t> bytes) {
        handleInputReport(reportID, bytes);
    });
}

void ConnectedRemoteHIDService::handleMatchedDevice(const platform::HidDeviceHandle& device) {
    std::optional<ConnectedRemoteHIDDevice> summary = summarize(*device);
    if (!summary || !accepts(*summary)) return;
    record(*summary, device);
    status_ = "Connected HID interface: " + summary->name;
    publishSnapshot();
}

void ConnectedRemoteHIDService::handleRemovedDevice(const platform::HidDeviceHandle& device) {
    std::optional<ConnectedRemoteHIDDevice> summary = summarize(*device);
    if (!summary || !accepts(*summary)) return;
    if (auto found = hidDevicesByID_.find(summary->id); found != hidDevicesByID_.end()) {
        found->second->clearInputReportHandler();
        hidDevicesByID_.erase(found);
    }
    devices_.erase(summary->id);
    status_ = devices_.empty() ? "No matching connected HID interfaces" : "HID interface removed: " + summary->name;
    publishSnapshot();
}

void ConnectedRemoteHIDService::handleInputReport(std::uint32_t reportID, std::span<const std::uint8_t> reportBytes) {
    const std::vector<std::uint8_t> payload = payloadOf(reportID, reportBytes);
    if (onRawPayload) onRawPayload(payload);
    std::vector<PellucorEvent> events = reportParser_.ingestPayload(payload);
    if (events.empty() && !payload.empty() && payload.front() == 0xFF)
        events = reportParser_.ingestPayload(std::span(payload).subspan(1));
    if (!events.empty() && onTransportEvents) onTransportEvents(events);
}

void ConnectedRemoteHIDService::publishSnapshot() {
    if (!onSnapshotChanged) return;
    ConnectedRemoteHIDSnapshot snapshot{status_, isListening_, {}};
    for (const auto& [id, device] : devices_) snapshot.devices.push_back(device);
    std::ranges::sort(snapshot.devices, [](const ConnectedRemoteHIDDevice& a, const ConnectedRemoteHIDDevice& b) {
        return std::tie(a.name, a.id) < std::tie(b.name, b.id);
    });
    onSnapshotChanged(snapshot);
}

}  // namespace pellucor

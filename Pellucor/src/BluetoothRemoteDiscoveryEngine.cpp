#include "BluetoothRemoteDiscoveryEngine.h"

#include <pellucor/SiriRemoteBluetoothUUIDs.h>

#include <platform/Scheduler.h>

#include <base/Log.h>
#include <base/Text.h>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>

namespace pellucor {

namespace UUIDs = SiriRemoteBluetoothUUIDs;
using platform::BluetoothCharacteristic;
using platform::BluetoothRadioState;
namespace Property = platform::BluetoothCharacteristicProperty;

namespace {

constexpr platform::Duration snapshotInterval{1.0};
constexpr int alreadyConnectedRSSI = -50;
constexpr std::uint8_t inputEnableValue = 0xAF;

constexpr std::array<std::string_view, 14> rejectedNameParts = {
    "airpods", "iphone", "ipad", "watch", "macbook", "imac", "mac ", "magic keyboard", "magic mouse", "magic trackpad",
    "pencil", "homepod", "airtag", "beats"};
constexpr std::array<std::string_view, 4> remoteNameParts = {"siri remote", "apple tv remote", "apple tv", "siri"};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Twelve user-perceived characters of letters, marks and numbers, with a letter and a number among them.
bool looksLikeRemoteSerialName(std::string_view name) {
    if (base::graphemeCount(name) != 12) return false;
    bool hasLetter = false, hasNumber = false;
    for (std::int32_t offset = 0; offset < static_cast<std::int32_t>(name.size());) {
        UChar32 scalar;
        U8_NEXT(name.data(), offset, static_cast<std::int32_t>(name.size()), scalar);
        if (scalar < 0) return false;
        const std::uint32_t category = U_GET_GC_MASK(scalar);
        if (!(category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK))) return false;
        hasLetter = hasLetter || (category & U_GC_L_MASK);
        hasNumber = hasNumber || (category & U_GC_N_MASK);
    }
    return hasLetter && hasNumber;
}

std::string stateText(platform::BluetoothPeripheralState state) {
    using enum platform::BluetoothPeripheralState;
    switch (state) {
    case disconnected: return "Disconnected";
    case connecting: return "Connecting";
    case connected: return "Connected";
    case disconnecting: return "Disconnecting";
    }
    return "Unknown";
}

std::vector<std::string> characteristicsWanted(std::string_view serviceUUID) {
    if (serviceUUID == UUIDs::batteryService) return {std::string(UUIDs::batteryLevel), std::string(UUIDs::powerState)};
    if (serviceUUID == UUIDs::hidService) return {std::string(UUIDs::hidReport)};
    if (serviceUUID == UUIDs::customVoiceService) return {std::string(UUIDs::customVoiceNotify)};
    return {};
}

bool canSubscribe(const BluetoothCharacteristic& characteristic) {
    return characteristic.properties & (Property::notify | Property::indicate);
}

std::optional<keelbase::BluetoothScanObstacle> obstacleOf(const platform::BluetoothCentral& central) {
    using enum keelbase::BluetoothScanObstacle;
    switch (central.state()) {
    case BluetoothRadioState::unsupported: return central.hasBluetoothService() ? noAdapter : noBluetoothService;
    case BluetoothRadioState::unauthorized: return notAuthorized;
    case BluetoothRadioState::poweredOff: return adapterOff;
    default: return std::nullopt;
    }
}

std::string_view logText(keelbase::BluetoothScanObstacle obstacle) {
    using enum keelbase::BluetoothScanObstacle;
    switch (obstacle) {
    case noBluetoothService: return "No remote can be found: the Bluetooth service (BlueZ, org.bluez) is not running on the system bus";
    case noAdapter: return "No remote can be found: the Bluetooth service has no adapter";
    case adapterOff: return "No remote can be found: the Bluetooth adapter is off";
    case notAuthorized: return "No remote can be found: the Bluetooth service refuses this user";
    }
    return {};
}

}  // namespace

using DiscoveryEngine = BluetoothRemoteDiscoveryService::Engine;

DiscoveryEngine::Engine(const BluetoothRemoteDiscoveryService& owner, platform::BluetoothCentralFactory makeCentral,
               platform::QueueHandle queue)
    : owner_(owner), makeCentral_(std::move(makeCentral)), queue_(std::move(queue)) {}

bool DiscoveryEngine::isSiriRemote(const std::optional<std::string>& name) {
    if (!name || name->empty()) return false;
    const std::string lower = base::lowercased(*name);
    if (std::ranges::any_of(rejectedNameParts, [&](std::string_view part) { return contains(lower, part); })) return false;
    if (lower == "remote") return true;
    if (std::ranges::any_of(remoteNameParts, [&](std::string_view part) { return contains(lower, part); })) return true;
    return looksLikeRemoteSerialName(*name);
}

bool DiscoveryEngine::isSiriRemotePeripheral(const base::UUID& id) const { return central_ && isSiriRemote(central_->name(id)); }

std::string DiscoveryEngine::displayName(const base::UUID& id) const {
    std::optional<std::string> name = central_ ? central_->name(id) : std::nullopt;
    return name && !name->empty() ? *name : "Unnamed Device";
}

void DiscoveryEngine::startScanningOnBluetoothQueue() {
    if (central_) {
        scanIfReady();
        return;
    }
    status_ = "Starting Bluetooth";
    publishSnapshot();
    central_ = makeCentral_(*this, queue_);
}

void DiscoveryEngine::stopScanningOnBluetoothQueue() {
    if (central_) central_->stopScan();
    isScanning_ = false;
    status_ = "Scan stopped";
    publishSnapshot();
}

void DiscoveryEngine::connectOnBluetoothQueue(const base::UUID& id) {
    if (!peripherals_.contains(id)) {
        status_ = "Device is no longer available";
        publishSnapshot();
        return;
    }
    status_ = "Connecting to " + displayName(id);
    publishSnapshot();
    if (central_) central_->connect(id);
}

void DiscoveryEngine::disconnectOnBluetoothQueue() {
    if (connectedDeviceID_ && peripherals_.contains(*connectedDeviceID_) && central_) central_->cancelConnection(*connectedDeviceID_);
}

void DiscoveryEngine::centralDidUpdateState() { scanIfReady(); }

void DiscoveryEngine::scanIfReady() {
    if (!central_) return;
    noteObstacle(obstacleOf(*central_));
    switch (central_->state()) {
    case BluetoothRadioState::unknown: status_ = "Waiting for Bluetooth state", isScanning_ = false; break;
    case BluetoothRadioState::resetting: status_ = "Bluetooth is resetting", isScanning_ = false; break;
    case BluetoothRadioState::unsupported: status_ = "Bluetooth is not supported on this computer", isScanning_ = false; break;
    case BluetoothRadioState::unauthorized: status_ = "Bluetooth permission is not authorized", isScanning_ = false; break;
    case BluetoothRadioState::poweredOff: status_ = "Bluetooth is powered off", isScanning_ = false; break;
    case BluetoothRadioState::poweredOn:
        scanForRemotes();
        status_ = "Scanning for Bluetooth devices";
        isScanning_ = true;
        break;
    default: status_ = "Unknown Bluetooth state", isScanning_ = false; break;
    }
    publishSnapshot();
}

// The radio is read again after every bus signal that may change it; an obstacle is logged when
// it first stands in the way, not on each reading.
void DiscoveryEngine::noteObstacle(std::optional<keelbase::BluetoothScanObstacle> obstacle) {
    if (obstacle == obstacle_) return;
    obstacle_ = obstacle;
    if (obstacle_) base::log(logText(*obstacle_));
}

void DiscoveryEngine::scanForRemotes() {
    for (const base::UUID& id : central_->retrieveConnectedPeripherals({std::string(UUIDs::batteryService)})) {
        if (!isSiriRemotePeripheral(id)) continue;
        peripherals_.insert(id);
        storeDevice(id, *central_->name(id), alreadyConnectedRSSI, {std::string(UUIDs::batteryService)});
        central_->connect(id);
    }
    central_->scanForPeripherals();
}

void DiscoveryEngine::storeDevice(const base::UUID& id, const std::string& name, int rssi, std::vector<std::string> serviceUUIDs) {
    std::ranges::sort(serviceUUIDs);
    devices_[id] = {id, name, rssi, stateText(central_->peripheralState(id)), std::move(serviceUUIDs),
                    platform::Clock::shared().now()};
}

void DiscoveryEngine::didDiscover(const base::UUID& peripheral, const platform::BluetoothAdvertisement& advertisement, int rssi) {
    std::optional<std::string> name = advertisement.localName;
    if (!name || name->empty()) name = central_->name(peripheral);
    if (name && name->empty()) name.reset();
    if (!isSiriRemote(name)) return;
    peripherals_.insert(peripheral);
    storeDevice(peripheral, *name, rssi, advertisement.serviceUUIDs);
    central_->stopScan();
    isScanning_ = false;
    central_->connect(peripheral);
    publishSnapshot();
}

void DiscoveryEngine::didConnect(const base::UUID& peripheral) {
    connectedDeviceID_ = peripheral;
    transportCharacteristicIDs_.clear();
    inputEnableCharacteristicIDs_.clear();
    status_ = "Connected to " + displayName(peripheral);
    central_->discoverServices(peripheral, {std::string(UUIDs::batteryService), std::string(UUIDs::hidService),
                                            std::string(UUIDs::customVoiceService)});
    publishSnapshot();
}

void DiscoveryEngine::didFailToConnect(const base::UUID& peripheral, const std::optional<std::string>& error) {
    status_ = "Failed to connect to " + displayName(peripheral) + ": " + error.value_or("Unknown error");
    publishSnapshot();
}

void DiscoveryEngine::didDisconnect(const base::UUID& peripheral, const std::optional<std::string>&) {
    if (connectedDeviceID_ == peripheral) connectedDeviceID_.reset();
    transportCharacteristicIDs_.clear();
    inputEnableCharacteristicIDs_.clear();
    const bool isRemote = isSiriRemotePeripheral(peripheral);
    if (isRemote && owner_.onBatteryLevelChanged) owner_.onBatteryLevelChanged(std::nullopt);
    status_ = "Disconnected from " + displayName(peripheral);
    publishSnapshot();
    // Also after a disconnect() the user asked for: the remote is connected again when it returns.
    if (isRemote) central_->connect(peripheral);
}

void DiscoveryEngine::didDiscoverServices(const base::UUID& peripheral, const std::optional<std::string>& error) {
    if (error) {
        status_ = "Service discovery failed: " + *error;
        publishSnapshot();
        return;
    }
    for (const platform::BluetoothGattService& service : central_->services(peripheral).value_or(std::vector<platform::BluetoothGattService>{})) {
        std::vector<std::string> wanted = characteristicsWanted(service.uuid);
        if (!wanted.empty()) central_->discoverCharacteristics(peripheral, service, wanted);
    }
}

void DiscoveryEngine::didDiscoverCharacteristics(const base::UUID& peripheral, const platform::BluetoothGattService& service,
                                        const std::optional<std::string>& error) {
    if (error) {
        status_ = "Characteristic discovery failed: " + *error;
        publishSnapshot();
        return;
    }
    for (const BluetoothCharacteristic& characteristic : service.characteristics) configure(peripheral, characteristic);
}

void DiscoveryEngine::configure(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic) {
    const std::string_view uuid = characteristic.uuid;
    if (uuid == UUIDs::batteryLevel) {
        central_->readValue(peripheral, characteristic);
        central_->setNotifyValue(peripheral, characteristic, true);
        return;
    }
    const bool isTransport = uuid == UUIDs::hidReport || uuid == UUIDs::customVoiceNotify;
    if (!isTransport && uuid != UUIDs::powerState) return;
    if (isTransport) transportCharacteristicIDs_.insert(characteristic.handle);
    if (canSubscribe(characteristic)) central_->setNotifyValue(peripheral, characteristic, true);
    if (characteristic.properties & Property::read) central_->readValue(peripheral, characteristic);
    if (uuid == UUIDs::hidReport) enableInputIfNeeded(peripheral, characteristic);
}

void DiscoveryEngine::enableInputIfNeeded(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic) {
    if (inputEnableCharacteristicIDs_.contains(characteristic.handle)) return;
    if (characteristic.properties & Property::write)
        central_->writeValue(peripheral, characteristic, {inputEnableValue}, platform::BluetoothWriteType::withResponse);
    else if (characteristic.properties & Property::writeWithoutResponse)
        central_->writeValue(peripheral, characteristic, {inputEnableValue}, platform::BluetoothWriteType::withoutResponse);
    else
        return;
    inputEnableCharacteristicIDs_.insert(characteristic.handle);
}

void DiscoveryEngine::didUpdateValue(const base::UUID&, const BluetoothCharacteristic& characteristic,
                            const std::optional<std::vector<std::uint8_t>>& value, const std::optional<std::string>& error) {
    if (error || !value) return;
    if (characteristic.uuid == UUIDs::batteryLevel && !value->empty() && owner_.onBatteryLevelChanged)
        owner_.onBatteryLevelChanged(static_cast<int>(value->front()));
    if (!transportCharacteristicIDs_.contains(characteristic.handle)) return;
    if (owner_.onRawPayload) owner_.onRawPayload(*value);
    std::vector<PellucorEvent> events = reportParser_.ingestPayload(*value);
    if (!events.empty() && owner_.onTransportEvents) owner_.onTransportEvents(events);
}

void DiscoveryEngine::publishSnapshot() {
    if (status_ != lastPublishedStatus_ || isScanning_ != lastPublishedIsScanning_ ||
        connectedDeviceID_ != lastPublishedConnectedDeviceID_ || obstacle_ != lastPublishedObstacle_) {
        hasPendingSnapshot_ = false;
        emitSnapshot();
        return;
    }
    if (hasPendingSnapshot_) return;
    hasPendingSnapshot_ = true;
    platform::Scheduler::shared().after(
        snapshotInterval,
        [weak = weak_from_this()] {
            if (auto engine = weak.lock()) {
                engine->hasPendingSnapshot_ = false;
                engine->emitSnapshot();
            }
        },
        queue_);
}

void DiscoveryEngine::emitSnapshot() {
    BluetoothRemoteDiscoverySnapshot snapshot{status_, isScanning_, sortedDevicesForPublication(), connectedDeviceID_, obstacle_};
    lastPublishedStatus_ = status_;
    lastPublishedIsScanning_ = isScanning_;
    lastPublishedConnectedDeviceID_ = connectedDeviceID_;
    lastPublishedObstacle_ = obstacle_;
    if (owner_.onSnapshotChanged) owner_.onSnapshotChanged(snapshot);
}

std::vector<keelbase::BluetoothRemoteDevice> DiscoveryEngine::sortedDevicesForPublication() const {
    std::vector<keelbase::BluetoothRemoteDevice> sorted;
    for (const auto& [id, device] : devices_) sorted.push_back(device);
    std::ranges::sort(sorted, [](const keelbase::BluetoothRemoteDevice& a, const keelbase::BluetoothRemoteDevice& b) {
        return a.rssi != b.rssi ? a.rssi > b.rssi : a.name < b.name;  // UTF-8 byte order is scalar order
    });
    return sorted;
}

}  // namespace pellucor

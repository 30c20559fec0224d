#include <pellucor/SiriRemoteMultitouchService.h>

#include <pellucor/ConnectedRemoteHIDDevice.h>

#include <base/Log.h>

#include <cstdio>
#include <string>
#include <unordered_set>

namespace pellucor {

namespace {

constexpr std::int32_t began = 3, moved = 4, ended = 5;

std::shared_ptr<platform::MultitouchSource> remoteTouchSurfaces() {
    const auto& products = ConnectedRemoteHIDDevice::knownSiriRemoteProductIDs;
    return platform::makeEvdevMultitouchSource(ConnectedRemoteHIDDevice::appleVendorID,
                                               std::vector<std::int64_t>(products.begin(), products.end()));
}

}  // namespace

SiriRemoteMultitouchService::SiriRemoteMultitouchService()
    : SiriRemoteMultitouchService(remoteTouchSurfaces(), platform::makeX11Accessibility(), base::logLine) {}

SiriRemoteMultitouchService::SiriRemoteMultitouchService(std::shared_ptr<platform::MultitouchSource> source,
                                                         std::shared_ptr<platform::Accessibility> accessibility,
                                                         LogSink log)
    : source_(std::move(source)), accessibility_(std::move(accessibility)), log_(std::move(log)) {}

SiriRemoteMultitouchService::~SiriRemoteMultitouchService() {
    stop();
    // A surface that failed to start stays registered while not listening; no frame may reach
    // the service once it is gone.
    unregisterAll();
}

void SiriRemoteMultitouchService::log(const char* format, auto... arguments) {
    if (!log_) return;
    if constexpr (sizeof...(arguments) == 0) {
        log_(format);
    } else {
        char line[256];
        std::snprintf(line, sizeof line, format, arguments...);
        log_(line);
    }
}

void SiriRemoteMultitouchService::start() {
    if (isListening_) return;
    if (!accessibility_->isProcessTrusted()) {
        log("Mirelune: Cannot start MultitouchService because Accessibility permission is not authorized.");
        return;
    }
    if (!source_->isLoaded()) {
        log("Mirelune: MultitouchSupport API is not loaded");
        return;
    }
    const auto list = source_->deviceList();
    if (!list) {
        // Every activation of another application starts the service again; one line says it.
        if (!reportedUnreadableDevices_)
            log("Mirelune: Cannot read the input devices in /dev/input, so the remote's touch surface is not used");
        reportedUnreadableDevices_ = true;
        return;
    }
    int started = 0;
    for (platform::MultitouchDevice device : *list) {
        if (!accepts(device)) continue;
        devices_.push_back(device);
        registerOnce(device);
        const std::int32_t status = source_->start(device);
        if (status != 0)
            log("Mirelune: Failed to start multitouch device (status: %d)", status);
        else
            ++started;
    }
    if (started == 0) {
        log("Mirelune: No connected Siri Remote touch surfaces found among the input devices");
        // Nothing runs, so nothing may stay registered until the next start.
        unregisterAll();
        devices_.clear();
        return;
    }
    isListening_ = true;
    log("Mirelune: Started listening to %d Siri Remote touch surface(s)", started);
}

bool SiriRemoteMultitouchService::accepts(platform::MultitouchDevice device) {
    const platform::MultitouchDimensions sensor = source_->sensorDimensions(device).value_or(platform::MultitouchDimensions{});
    const platform::MultitouchDimensions surface = source_->surfaceDimensions(device);
    if (source_->isBuiltIn(device).value_or(false)) return false;
    return (sensor.width == 12 && sensor.height == 6) || (sensor.width == 6 && sensor.height == 12) ||
           (surface.width == 2775 && surface.height == 2775);
}

void SiriRemoteMultitouchService::registerOnce(platform::MultitouchDevice device) {
    if (!registered_.insert(device).second) return;
    source_->registerFrameCallback(device, [this](std::span<const platform::MultitouchContact> contacts) {
        handleFrame(contacts);
    });
}

void SiriRemoteMultitouchService::unregisterAll() {
    for (platform::MultitouchDevice device : registered_) source_->unregisterFrameCallback(device);
    registered_.clear();
}

void SiriRemoteMultitouchService::stop() {
    if (!isListening_) return;
    for (platform::MultitouchDevice device : devices_) {
        source_->stop(device);
        source_->unregisterFrameCallback(device);
        registered_.erase(device);
    }
    devices_.clear();
    lastPositions_.clear();  // no frame runs any more
    isListening_ = false;
    if (onTouchesChanged) onTouchesChanged({});
    log("Mirelune: Stopped listening to Siri Remote touch surface(s)");
}

void SiriRemoteMultitouchService::handleFrame(std::span<const platform::MultitouchContact> contacts) {
    std::vector<keelbase::SiriRemoteTouchPoint> points;
    std::unordered_set<std::int32_t> seen;
    for (const platform::MultitouchContact& contact : contacts) {
        seen.insert(contact.identifier);
        switch (contact.state) {
        case ended:
            log("Mirelune Clickpad Touch Ended: ID=%d", contact.identifier);
            lastPositions_.erase(contact.identifier);
            break;
        case moved: {
            auto last = lastPositions_.find(contact.identifier);
            if (last != lastPositions_.end())
                log("Mirelune Clickpad Moved: ID=%d, X=%.4f, Y=%.4f, dx=%.4f, dy=%.4f, velocity=(%.2f, %.2f)",
                    contact.identifier, contact.x, contact.y, contact.x - last->second.x, contact.y - last->second.y,
                    contact.velocityX, contact.velocityY);
            lastPositions_[contact.identifier] = {contact.x, contact.y};
            points.push_back({contact.identifier, contact.x, contact.y, moved});
            break;
        }
        case began:
            lastPositions_[contact.identifier] = {contact.x, contact.y};
            log("Mirelune Clickpad Touch Began: ID=%d, X=%.4f, Y=%.4f", contact.identifier, contact.x, contact.y);
            points.push_back({contact.identifier, contact.x, contact.y, began});
            break;
        default:
            break;
        }
    }
    std::erase_if(lastPositions_, [&](const auto& entry) { return !seen.contains(entry.first); });
    if (onTouchesChanged) onTouchesChanged(points);
}

}  // namespace pellucor

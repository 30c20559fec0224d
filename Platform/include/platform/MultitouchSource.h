#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// One contact of a touch-surface frame.
struct MultitouchContact {
    std::int32_t state = 0;  // 3 began, 4 moved, 5 ended
    std::int32_t identifier = 0;
    float x = 0;  // fraction of the surface's width
    float y = 0;  // fraction of its height, growing upward
    float velocityX = 0;
    float velocityY = 0;
    friend bool operator==(const MultitouchContact&, const MultitouchContact&) = default;
};

struct MultitouchDimensions {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const MultitouchDimensions&, const MultitouchDimensions&) = default;
};

// A plain reference to one touch surface of the source; it owns nothing.
using MultitouchDevice = std::uint64_t;

// The system's touch surfaces. Frames arrive on the source's own thread; the other calls are
// made from the owner's thread.
class MultitouchSource {
public:
    using FrameCallback = std::function<void(std::span<const MultitouchContact>)>;

    virtual ~MultitouchSource() = default;

    // Whether the source offers its required calls: the device list, surface dimensions,
    // callback registration, start and stop.
    virtual bool isLoaded() const = 0;
    // Absent when the list cannot be read, which differs from an empty list.
    virtual std::optional<std::vector<MultitouchDevice>> deviceList() = 0;
    // Absent when the source has no such call.
    virtual std::optional<MultitouchDimensions> sensorDimensions(MultitouchDevice device) = 0;
    virtual MultitouchDimensions surfaceDimensions(MultitouchDevice device) = 0;
    // Absent when the source has no such call.
    virtual std::optional<bool> isBuiltIn(MultitouchDevice device) = 0;
    // One callback per device; a new registration replaces the old one.
    virtual void registerFrameCallback(MultitouchDevice device, FrameCallback callback) = 0;
    // Returns once no frame of the device runs any more and none will.
    virtual void unregisterFrameCallback(MultitouchDevice device) = 0;
    // 0 on success, else a status.
    virtual std::int32_t start(MultitouchDevice device) = 0;
    virtual void stop(MultitouchDevice device) = 0;
};

// The evdev touch surfaces; those whose vendor and product are listed report the remote's
// surface dimensions (2775 by 2775).
std::shared_ptr<MultitouchSource> makeEvdevMultitouchSource(std::int64_t remoteVendorID,
                                                             std::vector<std::int64_t> remoteProductIDs);

}  // namespace platform

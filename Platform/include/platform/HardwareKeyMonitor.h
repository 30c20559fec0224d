#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A HID usage: a device class in a matching pair, or an input element of a value.
struct HidUsage {
    std::uint32_t usagePage = 0;
    std::uint32_t usage = 0;
    friend bool operator==(const HidUsage&, const HidUsage&) = default;
};

// One change of a key as the keyboard hardware reports it.
struct HardwareKeyValue {
    HidUsage element;
    std::int64_t integerValue = 0;
    friend bool operator==(const HardwareKeyValue&, const HardwareKeyValue&) = default;
};

// Watches the keyboards themselves, whichever application is in front. Values arrive on the
// main thread between open() and close().
class HardwareKeyMonitor {
public:
    using ValueHandler = std::function<void(const HardwareKeyValue&)>;

    static constexpr HidUsage functionKey{0xFF, 3};
    static constexpr HidUsage spaceBar{7, 44};

    virtual ~HardwareKeyMonitor() = default;
    // Watches the devices that match any of `matching`; false when none can be opened.
    virtual bool open(std::vector<HidUsage> matching, ValueHandler onValue) = 0;
    virtual void close() = 0;
};

using HardwareKeyMonitorFactory = std::function<std::unique_ptr<HardwareKeyMonitor>()>;

// The keyboards' evdev nodes (read-only, never grabbed), else the Fn and space keys of the X
// display when no node can be opened. Only Fn and the space bar are reported.
HardwareKeyMonitorFactory systemHardwareKeyMonitorFactory();

}  // namespace platform

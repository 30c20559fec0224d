#pragma once

#include <platform/HardwareKeyMonitor.h>

#include <functional>
#include <memory>

namespace keyvarn {

// Reports the Fn key and the space bar straight from the keyboards, whichever application is in
// front. Callbacks run on the main thread.
class HotkeyRecorderHIDMonitor {
public:
    static constexpr platform::HidUsage keyboards{1, 6};
    static constexpr platform::HidUsage keypads{1, 7};

    std::function<void(bool pressed)> onFunctionKeyChange;
    std::function<void(bool pressed)> onSpaceKeyChange;

    explicit HotkeyRecorderHIDMonitor(platform::HardwareKeyMonitorFactory factory);

    // Opens the keyboards again; when they cannot be opened there is simply no monitor.
    void start();
    void stop();
    bool isRunning() const { return manager_ != nullptr; }
    void handleInputValue(const platform::HardwareKeyValue& value);

private:
    platform::HardwareKeyMonitorFactory factory_;
    std::unique_ptr<platform::HardwareKeyMonitor> manager_;
};

}  // namespace keyvarn

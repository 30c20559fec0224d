#include <keyvarn/controls/HotkeyRecorderHIDMonitor.h>

namespace keyvarn {

HotkeyRecorderHIDMonitor::HotkeyRecorderHIDMonitor(platform::HardwareKeyMonitorFactory factory) : factory_(std::move(factory)) {}

void HotkeyRecorderHIDMonitor::start() {
    stop();
    auto manager = factory_ ? factory_() : nullptr;
    if (!manager) return;
    // The monitor is owned by the engine that owns this object, so `this` outlives its values.
    if (!manager->open({keyboards, keypads}, [this](const platform::HardwareKeyValue& value) { handleInputValue(value); })) return;
    manager_ = std::move(manager);
}

void HotkeyRecorderHIDMonitor::stop() {
    if (manager_) manager_->close();
    manager_.reset();
}

void HotkeyRecorderHIDMonitor::handleInputValue(const platform::HardwareKeyValue& value) {
    const bool pressed = value.integerValue != 0;
    // A callback may stop this monitor, so each runs from a copy.
    if (value.element == platform::HardwareKeyMonitor::functionKey) {
        if (auto callback = onFunctionKeyChange) callback(pressed);
    } else if (value.element == platform::HardwareKeyMonitor::spaceBar) {
        if (auto callback = onSpaceKeyChange) callback(pressed);
    }
}

}  // namespace keyvarn

#pragma once

#include <platform/HardwareKeyMonitor.h>

#include <memory>
#include <vector>

namespace platform::testing {

// Keyboards that send what the test says. Opening can be made to fail.
class ScriptedHardwareKeys {
public:
    bool openSucceeds = true;

    HardwareKeyMonitorFactory factory();
    // Delivers to every open monitor.
    void send(HardwareKeyValue value);
    std::size_t openMonitorCount() const;
    std::vector<HidUsage> lastMatching() const;

    ScriptedHardwareKeys();
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform::testing

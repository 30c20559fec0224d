#pragma once

#include <functional>

namespace keyvarn {

// Calls onLoseFocus when the control's window stops being the active window, while isActive.
struct WindowFocusLossMonitor {
    bool isActive = false;
    std::function<void()> onLoseFocus;

    void windowResignedKey() const {
        if (isActive && onLoseFocus) onLoseFocus();
    }
};

}  // namespace keyvarn

#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace keyvarn {

// Turns Escape into a cancel while a captured chord waits for confirmation: an application-local
// key-down monitor that consumes Escape and lets every other key pass. Main thread.
class ShortcutCaptureEscapeMonitor {
public:
    ShortcutCaptureEscapeMonitor() = default;
    ~ShortcutCaptureEscapeMonitor() { remove(); }
    ShortcutCaptureEscapeMonitor(const ShortcutCaptureEscapeMonitor&) = delete;
    ShortcutCaptureEscapeMonitor& operator=(const ShortcutCaptureEscapeMonitor&) = delete;

    // Installs the monitor with the cancel of the control it is asked from, or removes it; asking
    // again while one is installed keeps that one.
    void setupEscapeMonitor(bool isPending, std::function<void()> onCancelPending);
    void remove();
    bool isInstalled() const { return escapeMonitor_.has_value(); }

private:
    std::optional<std::uint64_t> escapeMonitor_;
};

}  // namespace keyvarn

#pragma once

#include <keyvarn/ShortcutKey.h>
#include <keyvarn/SidedModifierFlags.h>
#include <keyvarn/controls/HotkeyRecorderHIDMonitor.h>

#include <platform/Accessibility.h>
#include <platform/EventTap.h>
#include <platform/HardwareKeyMonitor.h>
#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace keyvarn {

// The rules of the hotkey recorder: while recording it turns key presses, modifier changes and
// extra mouse buttons into shortcuts. It listens to the application's own key events, to a
// system-wide event tap and to the keyboards' Fn key and space bar, and counts itself in the
// capture coordinator. Main thread; the 160 ms wait of a modifier-only chord and each report
// go through platform::Scheduler::shared(), and neither does anything once the engine is gone.
class KeyCaptureEngine {
public:
    struct PendingModifierCapture {
        std::uint64_t modifiers = 0;
        SidedModifierFlags sidedModifiers;
        int count = 0;
        friend bool operator==(const PendingModifierCapture&, const PendingModifierCapture&) = default;
    };

    // Where the events come from and what the recorder may use.
    struct Sources {
        platform::EventTapFactory eventTaps;
        platform::HardwareKeyMonitorFactory hardwareKeys;
        std::shared_ptr<platform::Accessibility> accessibility;
        platform::UserDefaults* defaults = nullptr;

        // The X display's tap and trust, the keyboards' evdev nodes, the standard user defaults.
        static Sources system();
    };

    static constexpr const char* accessibilityMessage = "Accessibility permission is required to capture shortcuts reliably.";
    static constexpr const char* systemReservedMessage = "System-reserved shortcuts may still be intercepted by the desktop.";
    static constexpr std::uint64_t eventTapMask = 0x2001400;
    static constexpr platform::Duration modifierOnlyDelay{0.160};

    explicit KeyCaptureEngine(Sources sources);
    // Ends a running recording's count, takes every source down and writes false under
    // captureInProgressUserDefaultsKey.
    ~KeyCaptureEngine();
    KeyCaptureEngine(const KeyCaptureEngine&) = delete;
    KeyCaptureEngine& operator=(const KeyCaptureEngine&) = delete;

    std::string captureInProgressUserDefaultsKey;
    std::function<void(const ShortcutKey&)> onHotkeyCaptured;
    std::function<void()> onCancel;
    std::function<void(const std::optional<std::string>&)> onRecorderMessageChange;
    std::function<void(std::uint64_t flags)> onFlagsChanged;

    bool isRecording() const { return isRecording_; }
    // Turning it on starts recording, off stops it; the value it already has does nothing.
    void setRecording(bool recording);

    std::uint64_t currentModifierFlags() const { return currentModifierFlags_; }
    SidedModifierFlags currentSidedModifiers() const { return currentSidedModifiers_; }
    const std::optional<PendingModifierCapture>& pendingModifierCapture() const { return pendingModifierCapture_; }
    bool hasCapturedChordDuringCurrentRecording() const { return hasCapturedChordDuringCurrentRecording_; }
    int lastModifierOnlyCaptureCount() const { return lastModifierOnlyCaptureCount_; }
    bool isEventTapRunning() const { return eventTap_ != nullptr; }
    bool hasHIDMonitor() const { return hidMonitor_ && hidMonitor_->isRunning(); }
    bool hasLocalEventMonitor() const { return localEventMonitor_.has_value(); }

    // The responder methods: key events of the application itself (key code, flags).
    void keyDown(const platform::TapEvent& event);
    // While recording, handled as keyDown and reported as handled; otherwise not handled.
    bool performKeyEquivalent(const platform::TapEvent& event);
    void flagsChanged(const platform::TapEvent& event);

    void captureKeyDown(std::uint16_t keyCode, std::uint64_t modifiers, SidedModifierFlags sidedModifiers);
    void captureMouseButtonDown(std::int64_t buttonNumber, std::uint64_t modifiers, SidedModifierFlags sidedModifiers);
    void scheduleModifierOnlyCaptureIfNeeded(std::uint16_t keyCode, std::uint64_t modifiers);
    void finalizePendingModifierCaptureIfNeeded();
    // Stops every source and clears the capture state.
    void stopLocalEventMonitor();

    // How many of command, option, control, shift and function the flags hold.
    static int modifierCount(std::uint64_t flags);
    // The flags after a modifier change: the function flag stays until Fn itself reports its release.
    std::uint64_t applyingFunctionKeyRule(std::uint16_t keyCode, std::uint64_t eventFlags) const;

private:
    void start();
    void stop();
    void clearCaptureState();
    void report(const ShortcutKey& shortcut);
    void cancel();
    void cancelPendingModifierCaptureTask();
    void startEventTap();
    void stopEventTap();
    std::unique_ptr<platform::EventTap> createEventTap(std::uint64_t eventMask);
    void handleTapEvent(const platform::TapEvent& event);
    void startHIDMonitor();
    void stopHIDMonitor();
    void installLocalEventMonitor();
    void removeLocalEventMonitor();
    void setMessage(const std::optional<std::string>& message);

    Sources sources_;
    bool isRecording_ = false;
    SidedModifierFlags currentSidedModifiers_;
    std::uint64_t currentModifierFlags_ = 0;
    std::optional<platform::TimerHandle> pendingModifierCaptureTask_;
    std::optional<PendingModifierCapture> pendingModifierCapture_;
    std::optional<std::uint64_t> localEventMonitor_;
    std::unique_ptr<HotkeyRecorderHIDMonitor> hidMonitor_;
    std::unique_ptr<platform::EventTap> eventTap_;
    bool hasCapturedChordDuringCurrentRecording_ = false;
    int lastModifierOnlyCaptureCount_ = 0;
    // Held weakly by the queued work, the monitors' handlers and the tap's callback.
    std::shared_ptr<KeyCaptureEngine*> self_;
};

}  // namespace keyvarn

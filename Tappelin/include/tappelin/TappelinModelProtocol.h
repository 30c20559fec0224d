#pragma once

#include <tappelin/BatterySequenceState.h>
#include <tappelin/KeyItem.h>
#include <tappelin/KeyPressFeedbackTracking.h>

#include <platform/Clock.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::ui {
class Notifier;
}

namespace tappelin {

// Everything the keyboard's views show, read from the model; they hand back only a key press
// and the highlighted key. A conformer calls changes().notify() after any of it changes. Main
// thread.
class TappelinModelProtocol : public KeyPressFeedbackTracking {
public:
    // The touch focus in unit coordinates over the keyboard: x from the left, y from the bottom.
    virtual double keyboardFocusX() const = 0;
    virtual double keyboardFocusY() const = 0;
    virtual bool isTouchGlowVisible() const = 0;
    virtual bool isKeyboardAnimationsEnabled() const = 0;
    // False: the keyboard view shrinks and fades its content out.
    virtual bool isKeyboardContentVisible() const = 0;
    // While true no key cap shows a highlight.
    virtual bool isKeyboardTransitioning() const = 0;
    virtual std::optional<KeyItem> highlightedKey() const = 0;
    virtual void setHighlightedKey(std::optional<KeyItem> key) = 0;
    virtual std::set<std::uint16_t> physicallyPressedKeyCodes() const = 0;
    virtual std::optional<std::uint16_t> longPressKeyCode() const = 0;
    virtual std::vector<std::string> longPressAlternates() const = 0;
    virtual bool isShiftActive() const = 0;
    virtual bool isCommandActive() const = 0;
    virtual bool isOptionActive() const = 0;
    virtual bool isControlActive() const = 0;
    // platform::Scheduler::uptime() of the panel's last move: a monotonic stamp, so setting the
    // wall clock back cannot make taps look too soon after a move.
    virtual platform::Duration lastWindowMoveTime() const = 0;
    virtual void pressKey(const KeyItem& key) = 0;
    // Percent; none while the level is not known.
    virtual std::optional<int> siriRemoteBatteryLevel() const = 0;
    virtual BatterySequenceState batterySequenceState() const = 0;
    virtual int batteryShakeTrigger() const = 0;

    virtual platform::ui::Notifier& changes() = 0;
};

}  // namespace tappelin

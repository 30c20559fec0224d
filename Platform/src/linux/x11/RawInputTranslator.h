#pragma once

#include <platform/EventTap.h>

#include <cstdint>
#include <optional>
#include <set>

namespace platform::linux_backend {

// Turns raw X key and button events into tap events. X sends no modifier changes of its own,
// so the translator keeps which modifier keys are down, starting from what the caller seeds, and
// which other keys are down, since a press of a key already down is its auto-repeat. Caps Lock is
// a locked state, not a held key: the caller passes on what the server says of it.
class RawInputTranslator {
public:
    explicit RawInputTranslator(std::set<std::uint16_t> modifiersDown = {}) : modifiersDown_(std::move(modifiersDown)) {}

    // A press or release of a modifier is a flags-changed event, any other key a key-down or a
    // key-up; keys without a macOS code give nothing.
    std::optional<TapEvent> key(std::uint32_t xKeycode, bool pressed, bool isAutoRepeat);
    // Buttons 2, 8, 9 and 10 upward; left, right and the wheel give nothing.
    std::optional<TapEvent> button(std::uint32_t xButton, bool pressed);
    // Whether Caps Lock is locked, for the events that follow.
    void setCapsLockOn(bool on) { capsLockOn_ = on; }

    // Whether the translator holds the key or button down: its press came, its release not yet.
    bool isKeyDown(std::uint32_t xKeycode) const;
    bool isButtonDown(std::uint32_t xButton) const { return buttonsDown_.contains(xButton); }
    // Takes the keys the server holds down (X key codes) as the truth, for when events went by
    // unseen.
    void setKeysDown(const std::set<std::uint32_t>& xKeycodes);

    static std::optional<std::int64_t> macButtonNumber(std::uint32_t xButton);

private:
    std::uint64_t flags() const;
    std::set<std::uint16_t> modifiersDown_;
    std::set<std::uint16_t> keysDown_;
    std::set<std::uint32_t> buttonsDown_;
    bool capsLockOn_ = false;
};

}  // namespace platform::linux_backend

#include "linux/x11/RawInputTranslator.h"

#include <platform/KeyCodes.h>

namespace platform::linux_backend {

namespace {

constexpr std::uint16_t capsLockKey = 57;

}  // namespace

std::optional<TapEvent> RawInputTranslator::key(std::uint32_t xKeycode, bool pressed, bool isAutoRepeat) {
    const auto keyCode = KeyCodes::fromXKeycode(xKeycode);
    if (!keyCode) return std::nullopt;
    if (KeyCodes::isModifierKey(*keyCode)) {
        if (isAutoRepeat || (pressed && modifiersDown_.contains(*keyCode))) return std::nullopt;
        if (pressed)
            modifiersDown_.insert(*keyCode);
        else
            modifiersDown_.erase(*keyCode);
        return TapEvent{.type = TapEvent::flagsChanged, .keyCode = *keyCode, .flags = flags()};
    }
    std::uint64_t eventFlags = flags();
    if (KeyCodes::isNumericPadKey(*keyCode)) eventFlags |= KeyCodes::Flags::numericPad;
    if (!pressed) {
        keysDown_.erase(*keyCode);
        return TapEvent{.type = TapEvent::keyUp, .keyCode = *keyCode, .flags = eventFlags};
    }
    const bool repeat = isAutoRepeat || !keysDown_.insert(*keyCode).second;
    return TapEvent{.type = TapEvent::keyDown, .keyCode = *keyCode, .flags = eventFlags, .isAutoRepeat = repeat};
}

std::optional<std::int64_t> RawInputTranslator::macButtonNumber(std::uint32_t xButton) {
    if (xButton == 2) return 2;
    if (xButton == 8) return 3;
    if (xButton == 9) return 4;
    if (xButton >= 10) return std::int64_t{xButton} - 5;
    return std::nullopt;
}

std::optional<TapEvent> RawInputTranslator::button(std::uint32_t xButton, bool pressed) {
    const auto button = macButtonNumber(xButton);
    if (!button) return std::nullopt;
    if (pressed)
        buttonsDown_.insert(xButton);
    else
        buttonsDown_.erase(xButton);
    return TapEvent{.type = pressed ? TapEvent::otherMouseDown : TapEvent::otherMouseUp, .buttonNumber = *button, .flags = flags()};
}

bool RawInputTranslator::isKeyDown(std::uint32_t xKeycode) const {
    const auto keyCode = KeyCodes::fromXKeycode(xKeycode);
    return keyCode && (keysDown_.contains(*keyCode) || modifiersDown_.contains(*keyCode));
}

void RawInputTranslator::setKeysDown(const std::set<std::uint32_t>& xKeycodes) {
    modifiersDown_.clear();
    keysDown_.clear();
    for (std::uint32_t xKeycode : xKeycodes) {
        const auto keyCode = KeyCodes::fromXKeycode(xKeycode);
        if (!keyCode) continue;
        if (KeyCodes::isModifierKey(*keyCode))
            modifiersDown_.insert(*keyCode);
        else
            keysDown_.insert(*keyCode);
    }
}

std::uint64_t RawInputTranslator::flags() const {
    std::set<std::uint16_t> held = modifiersDown_;
    held.erase(capsLockKey);
    return KeyCodes::modifierFlags(held) | (capsLockOn_ ? KeyCodes::Flags::capsLock : 0);
}

}  // namespace platform::linux_backend

#include "linux/RawInputTranslator.h"

#include <platform/KeyCodes.h>

namespace platform::linux_backend {

std::optional<TapEvent> RawInputTranslator::key(std::uint32_t xKeycode, bool pressed, bool isAutoRepeat) {
    const auto keyCode = KeyCodes::fromXKeycode(xKeycode);
    if (!keyCode) return std::nullopt;
    if (KeyCodes::isModifierKey(*keyCode)) {
        if (isAutoRepeat) return std::nullopt;
        if (pressed)
            modifiersDown_.insert(*keyCode);
        else
            modifiersDown_.erase(*keyCode);
        return TapEvent{.type = TapEvent::flagsChanged, .keyCode = *keyCode, .flags = flags()};
    }
    if (!pressed) return std::nullopt;
    return TapEvent{.type = TapEvent::keyDown, .keyCode = *keyCode, .flags = flags(), .isAutoRepeat = isAutoRepeat};
}

std::optional<std::int64_t> RawInputTranslator::macButtonNumber(std::uint32_t xButton) {
    if (xButton == 2) return 2;
    if (xButton == 8) return 3;
    if (xButton == 9) return 4;
    if (xButton >= 10) return std::int64_t{xButton} - 5;
    return std::nullopt;
}

std::optional<TapEvent> RawInputTranslator::buttonPress(std::uint32_t xButton) const {
    const auto button = macButtonNumber(xButton);
    if (!button) return std::nullopt;
    return TapEvent{.type = TapEvent::otherMouseDown, .buttonNumber = *button, .flags = flags()};
}

std::uint64_t RawInputTranslator::flags() const { return KeyCodes::modifierFlags(modifiersDown_); }

}  // namespace platform::linux_backend

#pragma once

#include <platform/EventTap.h>

#include <cstdint>
#include <optional>
#include <set>

namespace platform::linux_backend {

// Turns raw X key and button presses into tap events. X sends no modifier changes of its own,
// so the translator keeps which modifier keys are down, starting from what the caller seeds.
class RawInputTranslator {
public:
    explicit RawInputTranslator(std::set<std::uint16_t> modifiersDown = {}) : modifiersDown_(std::move(modifiersDown)) {}

    // A press or release of a modifier is a flags-changed event, any other press a key-down;
    // other releases and keys without a macOS code give nothing.
    std::optional<TapEvent> key(std::uint32_t xKeycode, bool pressed, bool isAutoRepeat);
    // Buttons 2, 8, 9 and 10 upward; left, right and the wheel give nothing.
    std::optional<TapEvent> buttonPress(std::uint32_t xButton) const;

    static std::optional<std::int64_t> macButtonNumber(std::uint32_t xButton);

private:
    std::uint64_t flags() const;
    std::set<std::uint16_t> modifiersDown_;
};

}  // namespace platform::linux_backend

#include "ShortcutEvents.h"

#include <platform/SyntheticInput.h>

namespace mirelunefeature::ShortcutEvents {

namespace {

// Control, option, shift and command; caps lock, function, keypad and side bits are not carried.
constexpr std::uint64_t carriedModifierFlags = 0x40000 | 0x80000 | 0x20000 | 0x100000;

}  // namespace

bool post(platform::SyntheticInput& input, const keyvarn::ShortcutKey& shortcut, bool isDown) {
    const std::uint64_t flags = shortcut.modifierFlags & carriedModifierFlags;
    if (const auto button = shortcut.mouseButtonNumber()) {
        const auto type = isDown ? platform::MouseEventType::otherMouseDown : platform::MouseEventType::otherMouseUp;
        return input.postOtherMouseEvent(type, input.pointerLocation().value_or(platform::Point{}), static_cast<std::int32_t>(*button),
                                         flags);
    }
    if (shortcut.keyCode() == keyvarn::ShortcutKey::modifierOnlyKeyCode) return input.postModifierKeys(flags, isDown);
    return input.postKeyEvent(shortcut.keyCode(), isDown, flags);
}

}  // namespace mirelunefeature::ShortcutEvents

#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/ShortcutKey.h>

#include <array>
#include <cstdint>

namespace mirelunefeature::shortcuts {

// The three shapes a shortcut takes: a key with modifiers, modifier keys alone, or a mouse
// button with modifiers.
inline bool isKeyChord(const keyvarn::ShortcutKey& shortcut) {
    return !shortcut.isMouseButton() && shortcut.keyCode() != keyvarn::ShortcutKey::modifierOnlyKeyCode;
}
inline bool isModifierOnlyChord(const keyvarn::ShortcutKey& shortcut) {
    return !shortcut.isMouseButton() && shortcut.keyCode() == keyvarn::ShortcutKey::modifierOnlyKeyCode;
}

// The event flags that count on the tap road.
inline std::uint64_t relevantFlags(std::uint64_t eventFlags) { return eventFlags & keyvarn::ModifierFlags::hotkeyRelevant; }

// The methods with a settings section of their own, in the order their shortcuts are tried.
inline constexpr std::array<keelbase::AIAutomationMethod, 3> configurableMethodsInOrder{
    keelbase::AIAutomationMethod::computerUse, keelbase::AIAutomationMethod::browserUse, keelbase::AIAutomationMethod::scriptAutomation};

// Key codes of the fixed keys.
struct FixedKeys {
    static constexpr std::uint16_t returnKey = 36;
    static constexpr std::uint16_t keypadEnter = 76;
    static constexpr std::uint16_t escape = 53;
    static constexpr std::uint16_t downArrow = 125;
    static constexpr std::uint16_t upArrow = 126;
};

// The keys that work the result panel while it shows.
inline bool isResultPanelKey(std::uint16_t keyCode) {
    return keyCode == FixedKeys::returnKey || keyCode == FixedKeys::escape || keyCode == FixedKeys::keypadEnter ||
           keyCode == FixedKeys::downArrow || keyCode == FixedKeys::upArrow;
}

}  // namespace mirelunefeature::shortcuts

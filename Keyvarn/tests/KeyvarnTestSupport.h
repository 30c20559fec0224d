#pragma once

#include <platform/testing/ScriptedModifierKeyState.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/ShortcutKey.h>

#include <platform/KeyboardLayout.h>
#include <platform/testing/FixedKeyboardLayout.h>
#include <platform/ModifierKeyState.h>

#include <base/JsonCoding.h>

#include <memory>
#include <ostream>

namespace keyvarn {

// Shorthands of the shortcut tests.
using Input = ShortcutKey::Input;
using Sides = SidedModifierFlags;
inline constexpr auto command = ModifierFlags::command;
inline constexpr auto shift = ModifierFlags::shift;
inline constexpr auto option = ModifierFlags::option;
inline constexpr auto control = ModifierFlags::control;
inline constexpr auto function = ModifierFlags::function;
inline constexpr auto modifierOnly = ShortcutKey::modifierOnlyKeyCode;

// Readable failure messages: the stored form of the shortcut.
inline void PrintTo(const ShortcutKey& shortcut, std::ostream* out) { *out << base::writeJson(base::encode(shortcut)); }

using platform::testing::ScopedKeyboardLayout;

// Installs a scripted hardware modifier state for the scope.
class ScopedModifierKeyState {
public:
    explicit ScopedModifierKeyState(std::set<std::uint16_t> down) {
        platform::ModifierKeyState::setCurrent(std::make_shared<platform::testing::ScriptedModifierKeyState>(std::move(down)));
    }
    ~ScopedModifierKeyState() { platform::ModifierKeyState::setCurrent(nullptr); }
    ScopedModifierKeyState(const ScopedModifierKeyState&) = delete;
    ScopedModifierKeyState& operator=(const ScopedModifierKeyState&) = delete;
};

}  // namespace keyvarn

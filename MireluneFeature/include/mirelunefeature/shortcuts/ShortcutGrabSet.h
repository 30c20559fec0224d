#pragma once

#include <mirelunefeature/shortcuts/ShortcutEventAction.h>

#include <keelbase/settings/SonatraSettings.h>
#include <keyvarn/ShortcutKey.h>

#include <platform/EventTap.h>

#include <optional>
#include <vector>

namespace mirelunefeature {

// The dashboard's state that decides what may be taken away besides the configured shortcuts.
struct ShortcutGrabState {
    std::optional<ActiveKeyboardVoiceCapture> activeCapture;
    bool isResultPanelShown = false;
    bool isAwaitingAutomationConfirmation = false;
    friend bool operator==(const ShortcutGrabState&, const ShortcutGrabState&) = default;
};

// The presses the shortcut tap may drop: every key chord and mouse-button shortcut of the prompts,
// the raw output, the enabled automation sections and the toggle, under exactly its modifiers
// (the toggle, which also acts with further modifiers, under each of their supersets); the
// active capture's key or button under any modifiers, so its single parts and its repeats can be
// taken; Return, keypad Enter, Escape and the two arrows under any modifiers while the result
// panel shows, and the first three while an automation awaits confirmation. Modifier-only chords
// are never taken (modifier presses always reach the applications), nor chords with Fn, which
// no key here sets. In a fixed order without repeats.
std::vector<platform::EventTap::DroppablePress> grabSet(const keelbase::SonatraSettings& settings,
                                                        const std::optional<keyvarn::ShortcutKey>& toggleShortcut,
                                                        const ShortcutGrabState& state);

}  // namespace mirelunefeature

#pragma once

#include <keyvarn/ShortcutKey.h>

namespace platform {
class SyntheticInput;
}

namespace mirelunefeature::ShortcutEvents {

// The one event a bound shortcut makes as its button goes down or up: its key with the shortcut's
// control, option, shift and command flags; for a mouse-button shortcut that button at the
// pointer; for a modifier-only chord its modifier keys alone. False when nothing could be posted.
bool post(platform::SyntheticInput& input, const keyvarn::ShortcutKey& shortcut, bool isDown);

}  // namespace mirelunefeature::ShortcutEvents

#pragma once

#include <platform/EventTap.h>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace platform::ui {

// The macOS key code and modifier flags of a Qt key event: a press is a key-down, a press or
// release of a modifier key a flags change with the flags after it. The key comes from the X key
// code when the platform gives one, so the physical key decides whatever the layout; else from
// Qt's key in US positions. Control, Alt and Meta are control, option and command. None for
// releases of other keys and keys without a macOS code.
std::optional<TapEvent> tapEventFromKeyEvent(const QKeyEvent& event);

// The macOS code of a Qt key at its place on a US keyboard (left sides for the modifiers; Qt's
// Backtab is the Tab key with Shift).
std::optional<std::uint16_t> macKeyCodeForQtKey(int qtKey);

}  // namespace platform::ui

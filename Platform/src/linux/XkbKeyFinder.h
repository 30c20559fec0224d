#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::linux_backend {

// A key that types a keysym: its evdev code and the evdev codes of the modifier keys its level
// needs (Shift for level 2, the level-three shift for level 3).
struct KeyStroke {
    std::uint32_t evdevCode = 0;
    std::vector<std::uint32_t> modifierCodes;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// The key of `keysym` at levels 1-3 of the layout the X server ($DISPLAY) currently uses, read
// through xkbcommon-x11 at each call so that a layout switch is seen at once. None when the
// layout lacks it there or no display opens.
std::optional<KeyStroke> findKeyStroke(std::uint32_t keysym);

}  // namespace platform::linux_backend

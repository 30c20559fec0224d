#pragma once

#include "linux/x11/X11Keymap.h"

#include <cstdint>
#include <memory>
#include <mutex>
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

// The key of `keysym` at levels 1-3 of `group` in `keymap`; none when the layout lacks it there.
std::optional<KeyStroke> findKeyStroke(xkb_keymap* keymap, xkb_layout_index_t group, std::uint32_t keysym);

// Finds keys in the layout the X server ($DISPLAY) currently uses, following its changes
// (X11Keymap); the display is opened on the first call, and again after it could not be.
// Thread-safe.
class XkbKeyFinder {
public:
    // None when the layout lacks the keysym or no display opens.
    std::optional<KeyStroke> findKeyStroke(std::uint32_t keysym);

private:
    std::mutex mutex_;
    std::unique_ptr<X11Keymap> keymap_;
};

}  // namespace platform::linux_backend

#pragma once

#include <platform/KeyboardLayout.h>

namespace platform::linux_backend {

// The layout the X server uses, through xkbcommon-x11, following its changes; null when no
// display opens.
std::shared_ptr<const KeyboardLayout> x11KeyboardLayout();
// A layout compiled from the system's XKB data by name, without a display; null when unknown.
std::shared_ptr<const KeyboardLayout> namedKeyboardLayout(const std::string& layoutName, const std::string& variant = "");

}  // namespace platform::linux_backend

#pragma once

#include <platform/ModifierKeyState.h>

namespace platform::linux_backend {

// Reads the keyboard's key map from the X server; null when no display opens.
std::shared_ptr<const ModifierKeyState> x11ModifierKeyState();

}  // namespace platform::linux_backend

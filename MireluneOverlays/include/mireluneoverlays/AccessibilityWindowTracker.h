#pragma once

#include <platform/Accessibility.h>
#include <platform/Geometry.h>

#include <cstdint>
#include <optional>

namespace mireluneoverlays {

// Finds another application's window through the accessibility interface. Frames are top-left
// from the primary display, y down.
namespace AccessibilityWindowTracker {

// The frame of the process's main window, else of its focused window; none when neither is
// found. A main window whose frame cannot be read gives none: the focused one is not tried then.
std::optional<platform::Rect> windowFrame(platform::Accessibility& accessibility, std::int32_t pid);

}  // namespace AccessibilityWindowTracker

}  // namespace mireluneoverlays

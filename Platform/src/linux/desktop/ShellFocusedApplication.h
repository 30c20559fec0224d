#pragma once

#include <platform/Accessibility.h>
#include <platform/DesktopEntry.h>

#include <string>
#include <vector>

namespace platform::linux_backend {

// The focused application that GNOME Shell's top bar shows as `shownName`, for a window whose own
// user interface the accessibility bus does not describe. The bar shows an application by its
// desktop entry's name in the session's language, and one without an entry by its Wayland app id
// or X class: the first of `entries` with that name gives the id, else the name is the id. It is a
// terminal as the Wayland table knows that id, or as its entry lists it among terminal emulators.
// The shell does not say which process it is (0).
FocusedAccessible focusedApplicationShownAs(const std::string& shownName, const std::vector<DesktopApplication>& entries);

}  // namespace platform::linux_backend

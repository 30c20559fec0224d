#pragma once

// Xlib and the X11 extensions the tests call, without Xlib's one-word macros. Test files are
// compiled in groups, and a macro such as None, Bool, Status or KeyPress defined in one would reach
// the Qt and GoogleTest headers that a later file of the group reads, which use those words as
// names. So a test file includes its X11 headers only through this one: once the macros are gone,
// an X11 header read later in the group finds its guard taken and never sees them again.
// The values a test passes to Xlib are in platform::testing::xlib.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace platform::testing::xlib {

inline constexpr int falseValue = False;
inline constexpr int trueValue = True;
inline constexpr long noneValue = None;
inline constexpr int genericEventType = GenericEvent;

}  // namespace platform::testing::xlib

#undef Bool
#undef Status
#undef True
#undef False
#undef None
#undef Success
#undef Always
#undef Unsorted
#undef GrayScale
#undef CursorShape
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
#undef FontChange
#undef Above
#undef Below
#undef ButtonPress
#undef ButtonRelease
#undef MotionNotify
#undef GenericEvent

#pragma once

// Xlib without its one-word macros, for test files. Test files are compiled in groups of eight,
// and a macro such as None, Bool, Status or KeyPress defined in one would reach the Qt and
// GoogleTest headers that a later file of the group reads, which use those words as names.
// Include it after the file's other X11 headers (they need the macros) and before none; the
// values a test passes to Xlib are in platform::testing::xlib.
#include <X11/Xlib.h>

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

#pragma once

#include <optional>
#include <string_view>

namespace platform {

// How a terminal emulator takes a paste. Control-V is a control character to the program running
// inside it, so none of them is sent the plain paste chord.
enum class TerminalPaste {
    // Control-Shift-V from the clipboard.
    controlShiftV,
    // Shift-Insert, which reads the primary selection: the text goes there as well.
    shiftInsertFromPrimary,
};

// The terminal emulator known by `name`, an X window's class or instance (WM_CLASS) or an
// accessibility application's name, ignoring case; none for a program the table does not know.
std::optional<TerminalPaste> knownTerminalPaste(std::string_view name);
// The same for a native Wayland window, known by its accessibility application's name. GNOME
// Terminal there takes Control-Shift-V only once it has looked at the clipboard's new offer,
// which it does a moment after it learns of it: a chord that comes within that moment reaches
// the program inside as Control-V. Its terminal widget takes Shift-Insert itself.
std::optional<TerminalPaste> knownWaylandTerminalPaste(std::string_view name);

}  // namespace platform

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

}  // namespace platform

#include <platform/TerminalPaste.h>

#include <base/Text.h>

#include <string>

namespace platform {

namespace {

struct KnownTerminal {
    const char* name;
    TerminalPaste paste;
};

// The X toolkit terminals paste the primary selection with Shift-Insert and nothing else by
// default; the rest take Control-Shift-V from the clipboard.
constexpr KnownTerminal knownTerminals[] = {
    {"xterm", TerminalPaste::shiftInsertFromPrimary},
    {"uxterm", TerminalPaste::shiftInsertFromPrimary},
    {"rxvt", TerminalPaste::shiftInsertFromPrimary},
    {"urxvt", TerminalPaste::shiftInsertFromPrimary},
    {"rxvt-unicode", TerminalPaste::shiftInsertFromPrimary},
    {"st", TerminalPaste::shiftInsertFromPrimary},
    {"st-256color", TerminalPaste::shiftInsertFromPrimary},
    {"gnome-terminal", TerminalPaste::controlShiftV},
    {"gnome-terminal-server", TerminalPaste::controlShiftV},
    {"org.gnome.terminal", TerminalPaste::controlShiftV},
    {"xfce4-terminal", TerminalPaste::controlShiftV},
    {"tilix", TerminalPaste::controlShiftV},
    {"com.gexperts.tilix", TerminalPaste::controlShiftV},
    {"lxterminal", TerminalPaste::controlShiftV},
    {"terminator", TerminalPaste::controlShiftV},
    {"konsole", TerminalPaste::controlShiftV},
    {"org.kde.konsole", TerminalPaste::controlShiftV},
    {"kitty", TerminalPaste::controlShiftV},
    {"alacritty", TerminalPaste::controlShiftV},
    {"wezterm", TerminalPaste::controlShiftV},
    {"org.wezfurlong.wezterm", TerminalPaste::controlShiftV},
    {"foot", TerminalPaste::controlShiftV},
};

constexpr const char* gnomeTerminalNames[] = {"gnome-terminal", "gnome-terminal-server", "org.gnome.terminal"};

}  // namespace

std::optional<TerminalPaste> knownTerminalPaste(std::string_view name) {
    const std::string lowered = base::lowercased(name);
    for (const KnownTerminal& terminal : knownTerminals)
        if (lowered == terminal.name) return terminal.paste;
    return std::nullopt;
}

std::optional<TerminalPaste> knownWaylandTerminalPaste(std::string_view name) {
    const std::string lowered = base::lowercased(name);
    for (const char* gnomeTerminal : gnomeTerminalNames)
        if (lowered == gnomeTerminal) return TerminalPaste::shiftInsertFromPrimary;
    return knownTerminalPaste(name);
}

}  // namespace platform

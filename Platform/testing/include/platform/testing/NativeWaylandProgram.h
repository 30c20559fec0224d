#pragma once

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class Accessibility;
}

namespace platform::testing {

// A program of another toolkit that leaves what it received in a file of the folder it runs in.
struct NativeWaylandTarget {
    QString program;
    QStringList arguments;
    std::string received;
    // For a program that does not describe itself on the accessibility bus, the id by which the
    // desktop's shell shows it focused.
    std::string shownAs;
};

// The GTK 4 entry of the test peers (gtk-entry.py), which writes its whole text after each change.
NativeWaylandTarget gtk4Entry();
// A GTK 4 window with nothing to paste into (gtk-window.py): it receives nothing.
NativeWaylandTarget gtk4Label();
// A VTE terminal (lxterminal) running `cat` with the terminal's line editing off.
NativeWaylandTarget vteTerminal();
// GNOME Terminal (the gnome-terminal.sh peer) running `cat` with the terminal's line editing off.
NativeWaylandTarget gnomeTerminal();
// foot, Debian's Wayland terminal, and kitty, each running `cat` with the terminal's line editing
// off. Neither exports its user interface over AT-SPI.
NativeWaylandTarget foot();
NativeWaylandTarget kitty();

// `target` started as a native Wayland program (GDK_BACKEND=wayland, no DISPLAY) on the
// compositor listening at `waylandSocket` (PrivateMutter::waylandSocket()), in a temporary folder
// of its own. Throws std::runtime_error when it does not start; ends with this object.
class NativeWaylandProgram {
public:
    NativeWaylandProgram(const NativeWaylandTarget& target, const std::filesystem::path& waylandSocket);
    ~NativeWaylandProgram();
    NativeWaylandProgram(const NativeWaylandProgram&) = delete;
    NativeWaylandProgram& operator=(const NativeWaylandProgram&) = delete;

    std::int64_t processID() const { return process_.processId(); }
    // Waits, serving the event loop, until the accessibility bus shows one of its windows focused
    // (or, for a program that does not describe itself there, the shell shows it focused).
    ::testing::AssertionResult waitUntilFocused(Accessibility& accessibility);
    // What it received so far, as a line editor keeps it: a DEL, which a terminal with its line
    // editing off passes on for Backspace, erases the character before it. And, serving the event
    // loop, that once it is `expected` or the hang guard has passed.
    std::string received() const;
    std::string received(const std::string& expected) const;

private:
    TemporaryDirectory folder_;
    std::filesystem::path receivedFile_;
    std::string shownAs_;
    QProcess process_;
};

}  // namespace platform::testing

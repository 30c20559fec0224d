#pragma once

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

// Our full-screen native Wayland window (mirelune-wayland-echo) on a PrivateMutter's display,
// reporting what reaches it: "text <utf-8>" for each typed text and for what a paste shortcut
// (Control-V, or Control-Shift-V as terminals take it) reads from the clipboard, "paste" or
// "paste with shift" before that, "key <Qt key number>", "repeat <Qt key number>" for a press its
// toolkit repeats, "press <keysym>" and "release <keysym>" (in hex: "press 0x1008ff13"), "move
// <x> <y>", "click <button> <x> <y>" (the pointer in the window's own coordinates, which are the
// screen's once waitUntilInPlace() has returned).
class WaylandEchoWindow {
public:
    WaylandEchoWindow();
    ~WaylandEchoWindow();
    WaylandEchoWindow(const WaylandEchoWindow&) = delete;
    WaylandEchoWindow& operator=(const WaylandEchoWindow&) = delete;

    // Waits for a line, serving the event loop.
    ::testing::AssertionResult waitFor(const std::string& line, std::chrono::milliseconds timeout = hangGuard);
    // The texts that arrived, joined, once they are `expected` or the wait ended.
    std::string typed(const std::string& expected, std::chrono::milliseconds timeout = hangGuard);
    std::vector<std::string> lines();
    void clear();
    // The window shows before the compositor hands it the keyboard and the pointer: sends a Shift
    // through `pressShift` until the window reports one, then forgets what arrived. Throws
    // std::runtime_error when it never does.
    void waitForKeyboard(const std::function<bool()>& pressShift);
    // The compositor may still be bringing the full-screen window in (mutter scales a new window
    // up about its centre), and a Wayland client cannot see where it lies: moves the pointer to
    // two points of the screen in turn through `movePointer` (screen coordinates) until the window
    // reports one at the same coordinates of its own, then forgets what arrived. The window then
    // lies unscaled at the screen's origin. Throws std::runtime_error when it never does.
    void waitUntilInPlace(const std::function<bool(int x, int y)>& movePointer);

private:
    void read();
    std::string joinedText() const;

    QProcess process_;
    std::vector<std::string> lines_;
};

}  // namespace platform::testing

#pragma once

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
// toolkit repeats, "move <x> <y>", "click <button> <x> <y>".
class WaylandEchoWindow {
public:
    WaylandEchoWindow();
    ~WaylandEchoWindow();
    WaylandEchoWindow(const WaylandEchoWindow&) = delete;
    WaylandEchoWindow& operator=(const WaylandEchoWindow&) = delete;

    // Waits for a line, serving the event loop.
    ::testing::AssertionResult waitFor(const std::string& line, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The texts that arrived, joined, once they are `expected` or the wait ended.
    std::string typed(const std::string& expected, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    std::vector<std::string> lines();
    void clear();
    // The window shows before the compositor hands it the keyboard and the pointer: sends a Shift
    // through `pressShift` until the window reports one, then forgets what arrived. Throws
    // std::runtime_error when it never does.
    void waitForKeyboard(const std::function<bool()>& pressShift);

private:
    void read();
    std::string joinedText() const;

    QProcess process_;
    std::vector<std::string> lines_;
};

}  // namespace platform::testing

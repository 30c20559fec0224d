/*
 * Runs mirelune-wayland-echo, whose full-screen window prints the input it receives, and lets a
 * test check what reached a native Wayland client. read() moves the printed lines into lines_, and
 * the waiting methods search them until the expected one is there or time runs out. The
 * constructor waits only for the window to show: waitForKeyboard() comes before sending keys and
 * waitUntilInPlace() before relying on pointer positions. Both end by clearing lines_, so their
 * own probing does not show up in the test.
 */
#include <platform/testing/WaylandEchoWindow.h>

#include <platform/testing/PeerLog.h>
#include <platform/testing/PeerGuard.h>

#include <platform/testing/PrivateMutter.h>
#include <platform/testing/Testing.h>

#include <algorithm>
#include <stdexcept>

namespace platform::testing {

WaylandEchoWindow::WaylandEchoWindow() {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.insert("WAYLAND_DISPLAY", PrivateMutter::waylandName);
    // Keeps the child from reaching an X server of the session that the tests run in.
    environment.remove("DISPLAY");
    process_.setProcessEnvironment(environment);
    logPeerErrors(process_, "mirelune-wayland-echo");
    guardPeer(process_);
    process_.start(QString::fromStdString((executableDirectory() / "mirelune-wayland-echo").string()), {});
    if (!waitFor("ready", std::chrono::seconds(20))) throw std::runtime_error("the Wayland window did not show");
}

WaylandEchoWindow::~WaylandEchoWindow() { stopProcess(process_); }

::testing::AssertionResult WaylandEchoWindow::waitFor(const std::string& line, std::chrono::milliseconds timeout) {
    // Lines stay in lines_ after a match, so one that came earlier satisfies the wait at once.
    // Call clear() first to wait for a new one.
    const bool arrived = waitWhileServing(
        [&] {
            read();
            return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
        },
        timeout);
    if (arrived) return ::testing::AssertionSuccess();
    std::string seen;
    for (const auto& each : lines_) seen += each + "; ";
    return ::testing::AssertionFailure() << "no \"" << line << "\" among: " << seen;
}

// Returns what has arrived even when time runs out, so the caller's comparison shows the
// difference. Text beyond the expected also waits out the timeout, since only an exact match ends
// it.
std::string WaylandEchoWindow::typed(const std::string& expected, std::chrono::milliseconds timeout) {
    waitWhileServing([&] { return (read(), joinedText() == expected); }, timeout);
    return joinedText();
}

std::vector<std::string> WaylandEchoWindow::lines() { return (read(), lines_); }

void WaylandEchoWindow::clear() { lines_.clear(); }

void WaylandEchoWindow::waitForKeyboard(const std::function<bool()>& pressShift) {
    // 16777248 is Qt's number for the Shift key. It is pressed again on each try because a press
    // sent before the window has the focus is lost.
    const auto shiftSeen = [&] { return pressShift() && waitFor("key 16777248", std::chrono::milliseconds(200)); };
    if (!waitWhileServing(shiftSeen)) throw std::runtime_error("the Wayland window never got the keyboard");
    clear();
}

void WaylandEchoWindow::waitUntilInPlace(const std::function<bool(int x, int y)>& movePointer) {
    // Far from the centre on both axes, and mirrored through it on PrivateMutter's 1280x800 monitor:
    // a window scaled about the centre is off by the most there, so once either probe comes back
    // where it was sent, every point between them does too.
    static constexpr int probes[][2] = {{100, 100}, {1180, 700}};
    std::size_t next = 0;
    const auto reportedWhereSent = [&] {
        // Takes the probes in turn, so that each try really moves the pointer; sending it to where
        // it already is might bring no move event.
        const auto& probe = probes[next++ % std::size(probes)];
        return movePointer(probe[0], probe[1]) &&
               waitFor("move " + std::to_string(probe[0]) + " " + std::to_string(probe[1]), std::chrono::milliseconds(200));
    };
    if (!waitWhileServing(reportedWhereSent)) throw std::runtime_error("the Wayland window never came in place");
    clear();
}

void WaylandEchoWindow::read() {
    process_.waitForReadyRead(10);  // a poll step: the caller serves the event loop between reads
    // A line still without its newline stays in the process's buffer until the rest arrives.
    while (process_.canReadLine()) {
        std::string line = process_.readLine().toStdString();
        // Cuts the newline: in "ready\n" the last other character is at 4, so everything from 5
        // goes. For a bare newline the search gives npos, and npos + 1 wraps to 0, which leaves an
        // empty line.
        line.erase(line.find_last_not_of('\n') + 1);
        lines_.push_back(line);
    }
}

// Joins the text lines and passes over the rest: "text a", "key 65", "text b" gives "ab".
std::string WaylandEchoWindow::joinedText() const {
    std::string text;
    for (const auto& line : lines_)
        if (line.starts_with("text ")) text += line.substr(5);
    return text;
}

}  // namespace platform::testing

/*
 * Starts a native Wayland program in a folder of its own and reads back the text that reached it
 * from a file written there. The functions at the top describe the programs: command, arguments,
 * file name and, for some, the application name expected on the accessibility bus.
 * waitUntilFocused() tells when the program holds the keyboard focus, and received() returns the
 * file's text with erased characters taken out. Both waits go through waitWhileServing, so this
 * process keeps handling its Qt events meanwhile.
 */
#include <platform/testing/NativeWaylandProgram.h>

#include <platform/testing/PeerLog.h>

#include <platform/Accessibility.h>
#include <platform/testing/PeerGuard.h>
#include <platform/testing/PrivateMutter.h>

#include <QProcessEnvironment>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace platform::testing {

NativeWaylandTarget gtk4Entry() {
    return {"/usr/bin/python3", {QString::fromStdString((sourceRoot() / "Platform/testing/peers/gtk-entry.py").string()), "4", "entry.txt"},
            "entry.txt"};
}

NativeWaylandTarget gtk4Label() {
    return {"/usr/bin/python3", {QString::fromStdString((sourceRoot() / "Platform/testing/peers/gtk-window.py").string())}, "nothing",
            "com.mirelune.NothingToPasteInto"};
}

// Leaving canonical mode makes the terminal pass on each byte as it is typed instead of a line at
// a time. Erasing is then not applied by the terminal either, so 0x7f bytes land in the file and
// lineEdited() has to apply them.
NativeWaylandTarget vteTerminal() { return {"lxterminal", {"--no-remote", "-e", "sh -c 'stty -icanon; cat > out'"}, "out"}; }

NativeWaylandTarget gnomeTerminal() {
    return {QString::fromStdString((sourceRoot() / "Platform/testing/peers/gnome-terminal.sh").string()),
            {"sh", "-c", "stty -icanon; cat > out"},
            "out"};
}

// foot starts only in a UTF-8 locale.
NativeWaylandTarget foot() { return {"env", {"LC_ALL=C.UTF-8", "foot", "sh", "-c", "stty -icanon; cat > out"}, "out", "foot"}; }

NativeWaylandTarget kitty() { return {"kitty", {"sh", "-c", "stty -icanon; cat > out"}, "out", "kitty"}; }

namespace {

// Each 0x7f removes one whole UTF-8 character: continuation bytes go first, then the lead byte.
// For the bytes 61 C3 A9 7F, A9 and C3 are dropped and "a" stays. On empty text an erase does
// nothing.
std::string lineEdited(const std::string& terminalInput) {
    std::string kept;
    for (const char byte : terminalInput) {
        if (byte != '\x7f') {
            kept += byte;
            continue;
        }
        while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
        if (!kept.empty()) kept.pop_back();
    }
    return kept;
}

}  // namespace

NativeWaylandProgram::NativeWaylandProgram(const NativeWaylandTarget& target, const std::filesystem::path& waylandSocket)
    : receivedFile_(folder_ / target.received), shownAs_(target.shownAs) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAYLAND_DISPLAY", QString::fromStdString(waylandSocket.string()));
    environment.insert("GDK_BACKEND", "wayland");
    // With no DISPLAY the program cannot fall back to X11 and so has to use the given socket.
    environment.remove("DISPLAY");
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(QString::fromStdString(folder_.path().string()));
    logPeerErrors(process_, std::filesystem::path(target.program.toStdString()).filename().string());
    // This hooks into the child's launch and the started signal, so it has to come before start().
    guardPeer(process_);
    process_.start(target.program, target.arguments);
    if (!process_.waitForStarted(hangGuardMilliseconds)) throw std::runtime_error(target.program.toStdString() + " does not start");
}

NativeWaylandProgram::~NativeWaylandProgram() { stopProcess(process_); }

::testing::AssertionResult NativeWaylandProgram::waitUntilFocused(Accessibility& accessibility) {
    // Declared outside the wait so that the failure message can name whoever had the focus at the
    // last look.
    std::optional<FocusedAccessible> accessible;
    const bool focused = waitWhileServing([&] {
        accessible = accessibility.focusedAccessible();
        if (!accessible) return false;
        // A process id of 0 identifies no one, so the application name decides then, provided the
        // target gives one.
        if (!shownAs_.empty() && accessible->processIdentifier == 0) return accessible->applicationName == shownAs_;
        return accessible->processIdentifier == process_.processId();
    });
    if (focused) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << process_.program().toStdString() << " (process " << process_.processId() << ", "
                                         << (process_.state() == QProcess::Running ? "running" : "ended") << ") never had the focus; "
                                         << (accessible ? accessible->applicationName + " (process " + std::to_string(accessible->processIdentifier) + ") had it"
                                                        : std::string("nothing had it"));
}

std::string NativeWaylandProgram::received() const {
    // While the program has not created its file, this reads as empty text.
    std::ifstream in(receivedFile_, std::ios::binary);
    return lineEdited({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

std::string NativeWaylandProgram::received(const std::string& expected) const {
    // The result is ignored on purpose: after a timeout the caller gets the text that did arrive
    // and can show the difference.
    waitWhileServing([&] { return received() == expected; });
    return received();
}

}  // namespace platform::testing

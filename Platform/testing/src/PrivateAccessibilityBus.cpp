#include <platform/testing/PrivateAccessibilityBus.h>

#include <platform/testing/PeerLog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <signal.h>

namespace platform::testing {

namespace {

// The session ends when its child does: the child is ended at exit, and the bus with it. The
// accessibility bus puts its socket in the runtime folder, so each session gets a folder of its
// own: test processes running side by side would otherwise take each other's bus.
struct AccessibilitySession {
    FILE* session = nullptr;
    long childPID = 0;
    std::string address;
    std::filesystem::path runtimeFolder;

    AccessibilitySession() {
        char folder[] = "/tmp/mirelune-a11y-XXXXXX";
        if (!::mkdtemp(folder)) throw std::runtime_error("no private runtime folder for the accessibility bus");
        runtimeFolder = folder;
        const std::string command = "XDG_RUNTIME_DIR=" + runtimeFolder.string() +
                                    " exec dbus-run-session -- sh -c 'echo \"$$ $DBUS_SESSION_BUS_ADDRESS\"; exec sleep 100000' 2>'" +
                                    peerLogFile("accessibility-bus").string() + "'";
        session = ::popen(command.c_str(), "r");
        if (!session) throw std::runtime_error("dbus-run-session cannot start");
        char line[1024] = {};
        if (!std::fgets(line, sizeof line, session)) throw std::runtime_error("dbus-run-session printed no address");
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const std::size_t space = text.find(' ');
        if (space == std::string::npos) throw std::runtime_error("dbus-run-session gave no bus address");
        childPID = std::strtol(text.substr(0, space).c_str(), nullptr, 10);
        address = text.substr(space + 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        ::unsetenv("AT_SPI_BUS_ADDRESS");
    }
    ~AccessibilitySession() {
        if (childPID > 0) ::kill(static_cast<pid_t>(childPID), SIGTERM);
        ::pclose(session);
        std::error_code ignored;
        std::filesystem::remove_all(runtimeFolder, ignored);
    }
};

}  // namespace

const std::string& privateAccessibilityBus() {
    static AccessibilitySession session;
    return session.address;
}

}  // namespace platform::testing

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include <platform/ProcessTable.h>

#include <QProcess>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <csignal>
#include <stdexcept>
#include <thread>

namespace platform::testing {

namespace {

// The process's one daemon, started by the first PrivateSessionBus and kept until the process
// ends (the guardian stops it then): GLib and Qt each keep the session connection they made
// first, so a later test of the same process must find that bus still there.
QProcess& sharedDaemon(std::string& address) {
    static std::string sharedAddress;
    static QProcess* daemon = [] {
        auto* started = new QProcess;  // never destroyed: it runs until the process ends
        guardPeer(*started);
        started->start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        if (!started->waitForStarted(platform::testing::hangGuardMilliseconds))
            throw std::runtime_error("dbus-daemon cannot start: " + started->errorString().toStdString());
        while (!started->canReadLine())
            if (!started->waitForReadyRead(platform::testing::hangGuardMilliseconds))
                throw std::runtime_error("dbus-daemon printed no address");
        sharedAddress = started->readLine().trimmed().toStdString();
        return started;
    }();
    address = sharedAddress;
    return *daemon;
}

// The process group of `pid` from /proc; none once it has ended.
std::optional<std::int32_t> processGroup(std::int32_t pid) {
    std::string text;
    try {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;  // the read of a process that ends meanwhile fails (ESRCH)
    }
    const std::size_t end = text.rfind(')');  // the name may hold blanks and parentheses
    if (end == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(end + 1));
    char state = 0;
    std::int32_t parent = 0, group = 0;
    if (!(fields >> state >> parent >> group)) return std::nullopt;
    return group;
}

// Ends what the bus started on demand (a portal and the stores it starts), so that the next test
// finds the bus as a fresh one would be. The daemon hands each such service to init but leaves it
// in its own process group.
void endActivatedServices(std::int32_t busPID) {
    std::vector<std::int32_t> started;
    for (const ProcessTableEntry& process : ProcessTable::processes())
        if (process.pid != busPID && processGroup(process.pid) == busPID) started.push_back(process.pid);
    for (const std::int32_t pid : started) ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(hangGuardMilliseconds);
    for (const std::int32_t pid : started) {
        while (processGroup(pid) == busPID && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (processGroup(pid) == busPID) ::kill(pid, SIGKILL);
    }
}

}  // namespace

PrivateSessionBus::PrivateSessionBus() {
    ensureApplication();
    busPID_ = static_cast<std::int32_t>(sharedDaemon(address_).processId());
    variable_.emplace("DBUS_SESSION_BUS_ADDRESS", address_);
}

PrivateSessionBus::~PrivateSessionBus() { endActivatedServices(busPID_); }

}  // namespace platform::testing

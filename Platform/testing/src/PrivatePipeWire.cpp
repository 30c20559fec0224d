/*
 * Runs pipewire, wireplumber and pipewire-pulse as child processes, so that tests have an audio
 * server of their own. The constructor starts them in that order, since each needs the one before,
 * and asks a command-line client whether a daemon answers before it starts the next.
 * XDG_CONFIG_HOME and XDG_RUNTIME_DIR must be set beforehand. Once pipewire-pulse has started,
 * PULSE_SERVER leads PulseAudio clients to its socket.
 */
#include <platform/testing/PrivatePipeWire.h>
#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include <QProcess>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace platform::testing {
namespace {

// Asks first and sleeps afterwards, so a daemon that is already up costs no delay. It gives up at
// the deadline or as soon as QProcess reports the daemon as ended, and `what` opens the message.
void waitUntil(const std::function<bool()>& ready, const QProcess& daemon, const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + hangGuard;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline || daemon.state() == QProcess::NotRunning)
            throw std::runtime_error(what + " did not come up");
        QThread::msleep(50);
    }
}

// The session manager's Bluetooth monitor asks logind on the system bus, which a test machine
// may lack; without it the manager quits, and no test here needs Bluetooth.
void disableBluetoothMonitor() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (!configHome) throw std::runtime_error("PrivatePipeWire needs a ScopedHome");
    const auto folder = std::filesystem::path(configHome) / "wireplumber" / "bluetooth.lua.d";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // wireplumber starts and reads it.
    std::ofstream(folder / "90-no-bluetooth.lua") << "bluez_monitor.enabled = false\n";
}

}  // namespace

PrivatePipeWire::PrivatePipeWire()
    : pipeWire_(std::make_unique<QProcess>()),
      sessionManager_(std::make_unique<QProcess>()),
      pulseService_(std::make_unique<QProcess>()) {
    ensureApplication();
    disableBluetoothMonitor();

    start(*pipeWire_, "pipewire");
    waitUntil([] { return runCommand("pw-cli info 0").exitStatus == 0; }, *pipeWire_, "pipewire");
    start(*sessionManager_, "wireplumber");
    // An exit status of 0 would only show that pipewire answers, so the session manager's own
    // entry is looked for in the client list.
    waitUntil([] { return runCommand("pw-cli ls Client").output.find("\"WirePlumber\"") != std::string::npos; }, *sessionManager_,
              "wireplumber");
    start(*pulseService_, "pipewire-pulse");
    // Set before the wait because pactl finds the server through this variable: a runtime folder
    // of /tmp/run gives unix:/tmp/run/pulse/native.
    pulseServer_.emplace("PULSE_SERVER", "unix:" + std::string(std::getenv("XDG_RUNTIME_DIR")) + "/pulse/native");
    waitUntil([] { return runCommand("pactl info").exitStatus == 0; }, *pulseService_, "pipewire-pulse");
}

PrivatePipeWire::~PrivatePipeWire() {
    // Reverse of the start order, so no daemon loses the one it depends on while it still runs.
    for (QProcess* daemon : {pulseService_.get(), sessionManager_.get(), pipeWire_.get()}) stopProcess(*daemon);
}

bool PrivatePipeWire::isRunning() const {
    for (const QProcess* daemon : {pipeWire_.get(), sessionManager_.get(), pulseService_.get()})
        if (daemon->state() != QProcess::Running) return false;
    return true;
}

void PrivatePipeWire::start(QProcess& daemon, const char* program) {
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    daemon.setStandardOutputFile(QProcess::nullDevice());
    // A copy taken at this moment: what the test process sets later does not reach a daemon that
    // already runs.
    daemon.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    guardPeer(daemon);
    daemon.start(program, {});
    if (!daemon.waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error(std::string(program) + " cannot start: " + daemon.errorString().toStdString());
}

}  // namespace platform::testing

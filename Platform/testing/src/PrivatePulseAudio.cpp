/*
 * Runs a pulseaudio daemon whose whole setup is a script written here: a Unix socket for clients
 * and a source that plays whatever is written to fifo(). The constructor returns once pactl gets
 * an answer, and PULSE_SERVER then points clients at the socket.
 */
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/Testing.h>
#include <platform/testing/PeerGuard.h>

#include <QProcess>
#include <QThread>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace platform::testing {

PrivatePulseAudio::PrivatePulseAudio() : daemon_(std::make_unique<QProcess>()) {
    ensureApplication();
    const auto script = folder_ / "test.pa";
    // At 48000 frames a second, two channels and two bytes a sample, the source takes 192000 bytes
    // for each second of sound.
    std::ofstream(script) << "load-module module-native-protocol-unix socket=" << (folder_ / "native").string()
                          << " auth-anonymous=1\n"
                          << "load-module module-pipe-source source_name=pipe file=" << fifo().string()
                          << " format=s16le rate=48000 channels=2\n";
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    daemon_->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    guardPeer(*daemon_);
    // -n skips the default script, so only the modules above load. The last two options keep the
    // daemon up while no client is connected and when a client asks it to exit.
    daemon_->start("pulseaudio", {"-n", "-F", QString::fromStdString(script.string()), "--daemonize=no",
                                  "--exit-idle-time=-1", "--disallow-exit"});
    if (!daemon_->waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error("pulseaudio cannot start: " + daemon_->errorString().toStdString());
    server_.emplace("PULSE_SERVER", "unix:" + (folder_ / "native").string());
    const auto deadline = std::chrono::steady_clock::now() + platform::testing::hangGuard;
    while (pactl("info").exitStatus != 0) {
        if (std::chrono::steady_clock::now() > deadline || daemon_->state() == QProcess::NotRunning)
            throw std::runtime_error("pulseaudio did not come up: " + daemon_->readAll().toStdString());
        QThread::msleep(50);
    }
}

PrivatePulseAudio::~PrivatePulseAudio() {
    // The daemon gets five seconds to end by itself before it is killed.
    daemon_->terminate();
    if (!daemon_->waitForFinished(5000)) {
        daemon_->kill();
        daemon_->waitForFinished(platform::testing::hangGuardMilliseconds);
    }
}

// Names the socket itself, so the command reaches this daemon whatever PULSE_SERVER says.
CommandResult PrivatePulseAudio::pactl(const std::string& arguments) const {
    return runCommand("pactl --server=unix:" + (folder_ / "native").string() + " " + arguments);
}

}  // namespace platform::testing

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include <QProcess>

#include <stdexcept>

namespace platform::testing {

PrivateSessionBus::PrivateSessionBus() : daemon_(std::make_unique<QProcess>()) {
    ensureApplication();
    guardPeer(*daemon_);
    daemon_->start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!daemon_->waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error("dbus-daemon cannot start: " + daemon_->errorString().toStdString());
    while (!daemon_->canReadLine())
        if (!daemon_->waitForReadyRead(platform::testing::hangGuardMilliseconds))
            throw std::runtime_error("dbus-daemon printed no address");
    address_ = daemon_->readLine().trimmed().toStdString();
    variable_.emplace("DBUS_SESSION_BUS_ADDRESS", address_);
}

PrivateSessionBus::~PrivateSessionBus() {
    variable_.reset();
    stopProcess(*daemon_);
}

}  // namespace platform::testing

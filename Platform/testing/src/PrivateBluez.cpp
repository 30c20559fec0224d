#include <platform/testing/PrivateBluez.h>

#include <platform/testing/PeerLog.h>
#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include "PrivateSystemBus.h"

#include <QDBusVariant>
#include <QProcess>

#include <stdexcept>


namespace platform::testing {
namespace {

bool bluezIsOnTheBus() { return isOnTheSystemBus("org.bluez"); }

}  // namespace

PrivateBluez::PrivateBluez(bool startBluez) : bluez_(std::make_unique<QProcess>()) {
    ensurePrivateSystemBus();
    if (bluezIsOnTheBus()) throw std::runtime_error("another mock still holds org.bluez");
    if (!startBluez) return;

    // Debian's interpreter by path: a python3 found first on PATH may lack the module.
    guardPeer(*bluez_);
    // The mock logs every call on its output, which no one reads while a test waits: into a pipe
    // it would fill the pipe and stop the mock. The calls are read back through the mock's own log.
    logPeerOutput(*bluez_, "bluez-mock");
    const auto mockTemplate = sourceRoot() / "Platform" / "testing" / "dbusmock" / "bluez_gatt.py";
    bluez_->start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", QString::fromStdString(mockTemplate.string())});
    if (!bluez_->waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error("dbusmock cannot start: " + bluez_->errorString().toStdString());
    if (!eventuallyOnTheBus([&] { return bluezIsOnTheBus() || bluez_->state() == QProcess::NotRunning; }) || !bluezIsOnTheBus())
        throw std::runtime_error("dbusmock did not take org.bluez");
}

PrivateBluez::~PrivateBluez() {
    if (bluez_->state() == QProcess::NotRunning) return;
    stopProcess(*bluez_);
    eventuallyOnTheBus([] { return !bluezIsOnTheBus(); });  // the bus lets the name go once it sees the peer leave
}

QVariantList PrivateBluez::call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments) {
    return callOnSystemBus("org.bluez", path, interface, method, arguments);
}

void PrivateBluez::setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value) {
    call(path, "org.freedesktop.DBus.Properties", "Set", {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

std::vector<std::string> PrivateBluez::calls(const QString& path) { return mockCalls("org.bluez", path); }

}  // namespace platform::testing

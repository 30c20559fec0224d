#include <platform/testing/PrivateBluez.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QThread>

#include <fstream>
#include <stdexcept>

namespace platform::testing {
namespace {

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// A system bus that lets everyone do everything, on a socket of its own.
std::string busConfiguration(const std::filesystem::path& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>system</type><listen>unix:path=" + socket.string() + "</listen>"
           "<auth>EXTERNAL</auth>"
           "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/><allow send_type=\"method_call\"/><allow send_type=\"signal\"/>"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow receive_sender=\"*\"/></policy>"
           "</busconfig>\n";
}

}  // namespace

PrivateBluez::PrivateBluez(bool startBluez) : bus_(std::make_unique<QProcess>()), bluez_(std::make_unique<QProcess>()) {
    ensureApplication();
    const auto configuration = directory_ / "bus.conf";
    std::ofstream(configuration) << busConfiguration(directory_ / "system_bus_socket");
    bus_->start("dbus-daemon", {"--nofork", "--print-address", "--config-file=" + QString::fromStdString(configuration.string())});
    if (!bus_->waitForStarted(5000)) throw std::runtime_error("dbus-daemon cannot start: " + bus_->errorString().toStdString());
    while (!bus_->canReadLine())
        if (!bus_->waitForReadyRead(5000)) throw std::runtime_error("dbus-daemon printed no address: " + bus_->readAllStandardError().toStdString());
    busVariable_.emplace("DBUS_SYSTEM_BUS_ADDRESS", bus_->readLine().trimmed().toStdString());
    leVersion_.emplace("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");
    if (!startBluez) return;

    // Debian's interpreter by path: a python3 found first on PATH may lack the module.
    bluez_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bluez_->start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "bluez5"});
    if (!bluez_->waitForStarted(5000)) throw std::runtime_error("dbusmock cannot start: " + bluez_->errorString().toStdString());
    for (int attempt = 0;; ++attempt) {
        QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
        if (bus && bus->isServiceRegistered("org.bluez")) break;
        if (attempt == 200 || bluez_->state() == QProcess::NotRunning) throw std::runtime_error("dbusmock did not take org.bluez");
        QThread::msleep(50);
    }
}

PrivateBluez::~PrivateBluez() {
    stop(*bluez_);
    stop(*bus_);
}

QVariantList PrivateBluez::call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall("org.bluez", path, interface, method);
    message.setArguments(arguments);
    QDBusMessage reply = QDBusConnection::systemBus().call(message);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error((method + ": " + reply.errorName() + " " + reply.errorMessage()).toStdString());
    return reply.arguments();
}

void PrivateBluez::setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value) {
    call(path, "org.freedesktop.DBus.Properties", "Set", {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

}  // namespace platform::testing

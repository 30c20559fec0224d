/*
 * Stands in for the desktop portal's settings service on a given bus, so tests can set the colour
 * scheme and change it. It answers reads from a thread of its own, which lets a test block its
 * main thread on a call and still get a reply. Clients see the service from the end of
 * construction until destruction begins.
 */
#include "SettingsPortal.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>

#include <stdexcept>

namespace mirelunesettings::testing {
namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

}  // namespace

SettingsPortal::SettingsPortal(const std::string& busAddress, uint colorScheme)
    : bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), QStringLiteral("settings-portal"))), colorScheme_(colorScheme) {
    if (!bus_.isConnected()) throw std::runtime_error("the portal cannot reach the bus: " + bus_.lastError().message().toStdString());
    // Exported before the name is taken, so a client that sees the name appear finds the object
    // behind it.
    if (!bus_.registerVirtualObject(portalPath, this))
        throw std::runtime_error("the portal cannot export its object");
    if (!bus_.registerService(portalName)) throw std::runtime_error("the portal cannot take its name");
    thread_.setObjectName(QStringLiteral("settings-portal"));
    thread_.start();
    // An object can be moved only from the thread it lives in, so this is done by the constructing
    // thread, as the last step.
    moveToThread(&thread_);
}

SettingsPortal::~SettingsPortal() {
    // The name goes first, so that new clients stop finding the service before its object
    // disappears.
    bus_.unregisterService(portalName);
    bus_.unregisterObject(portalPath);
    // Back to the thread that destroys it, before its own thread ends.
    QThread* home = QCoreApplication::instance()->thread();
    // The move back has to run on the portal's own thread, and the blocking call waits for it.
    // Destroying the portal from that same thread would therefore deadlock.
    QMetaObject::invokeMethod(this, [this, home] { moveToThread(home); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    // A QThread must not be destroyed while it still runs.
    thread_.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("settings-portal"));
}

void SettingsPortal::change(uint colorScheme) {
    // Stored before the signal is sent, so a client that reads in response gets the new value.
    colorScheme_ = colorScheme;
    auto signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
    signal << appearance << colorSchemeKey << QVariant::fromValue(QDBusVariant(QVariant::fromValue(colorScheme)));
    if (!bus_.send(signal)) throw std::runtime_error("the portal cannot announce the change");
}

QString SettingsPortal::introspect(const QString&) const {
    return QStringLiteral(
        "<interface name=\"org.freedesktop.portal.Settings\">"
        "<method name=\"Read\"><arg type=\"s\" name=\"namespace\" direction=\"in\"/>"
        "<arg type=\"s\" name=\"key\" direction=\"in\"/><arg type=\"v\" name=\"value\" direction=\"out\"/></method>"
        "<signal name=\"SettingChanged\"><arg type=\"s\" name=\"namespace\"/><arg type=\"s\" name=\"key\"/>"
        "<arg type=\"v\" name=\"value\"/></signal></interface>");
}

bool SettingsPortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Returning false leaves the message to Qt, which answers it with an error.
    if (message.interface() != settingsInterface || message.member() != QStringLiteral("Read")) return false;
    // Counted before the arguments are checked, so a refused read counts too.
    ++reads_;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2 || arguments[0].toString() != appearance || arguments[1].toString() != colorSchemeKey) {
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found")));
        return true;
    }
    // The number sits in two nested variants, so a client unwraps the reply twice, whereas the
    // signal in change() carries one.
    const QDBusVariant value(QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(colorScheme_)))));
    connection.send(message.createReply(QVariant::fromValue(value)));
    return true;
}

}  // namespace mirelunesettings::testing

#include <platform/testing/PrivateNotificationService.h>

#include "PrivateSystemBus.h"

#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>

#include <cstdlib>
#include <stdexcept>

namespace platform::testing {

namespace {

constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* connectionName = "mirelune-private-notifications";

QDBusConnection notificationBus(const std::string& address) {
    return QDBusConnection::connectToBus(QString::fromStdString(address), QString::fromLatin1(connectionName));
}

}  // namespace

PrivateNotificationService::PrivateNotificationService() : daemon_(std::make_unique<QProcess>()) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address) throw std::runtime_error("no session bus for the notification service");
    address_ = address;
    guardPeer(*daemon_);
    daemon_->setProcessChannelMode(QProcess::ForwardedChannels);
    daemon_->start("/usr/bin/python3", {"-m", "dbusmock", "--template", "notification_daemon"});
    const bool owned = eventuallyOnTheBus([&] {
        const QDBusConnectionInterface* names = notificationBus(address_).interface();
        return names && names->isServiceRegistered(QString::fromLatin1(serviceName)).value();
    });
    if (!owned) throw std::runtime_error("the notification service did not take its name");
}

PrivateNotificationService::~PrivateNotificationService() {
    stopProcess(*daemon_);
    QDBusConnection::disconnectFromBus(QString::fromLatin1(connectionName));
}

std::vector<std::string> PrivateNotificationService::notifications() const {
    QDBusMessage ask = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"));
    ask.setArguments({QStringLiteral("Notify")});
    const QDBusMessage reply = notificationBus(address_).call(ask);
    if (reply.type() == QDBusMessage::ErrorMessage) throw std::runtime_error(reply.errorMessage().toStdString());
    std::vector<std::string> shown;
    // An array of (timestamp, arguments).
    const QDBusArgument calls = reply.arguments().value(0).value<QDBusArgument>();
    calls.beginArray();
    while (!calls.atEnd()) {
        qulonglong timestamp = 0;
        QVariantList arguments;
        calls.beginStructure();
        calls >> timestamp >> arguments;
        calls.endStructure();
        shown.push_back(arguments.value(0).toString().toStdString() + ": " + arguments.value(3).toString().toStdString() + ": " +
                        arguments.value(4).toString().toStdString());
    }
    calls.endArray();
    return shown;
}

}  // namespace platform::testing

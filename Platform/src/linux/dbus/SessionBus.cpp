#include "linux/dbus/SessionBus.h"

#include <atomic>

namespace platform::linux_backend {

QString uniqueBusConnectionName() {
    static std::atomic<int> next = 0;
    return QStringLiteral("mirelune-session-bus-%1").arg(next++);
}

QDBusConnection connectToSessionBus(const QString& name) {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    return QDBusConnection::connectToBus(QString::fromUtf8(address), name);
}

}  // namespace platform::linux_backend

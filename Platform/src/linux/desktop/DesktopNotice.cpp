/*
 * Logs a message and asks the desktop's notification service over D-Bus to show it. The caller's
 * thread only logs and queues; the call is built and sent later from the application object's
 * thread, whose event loop also delivers the answer.
 */
#include <platform/DesktopNotice.h>

#include "linux/dbus/SessionBus.h"

#include <base/Log.h>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>

namespace platform {

namespace {

QDBusMessage notifyCall(const std::string& message) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                       QStringLiteral("/org/freedesktop/Notifications"),
                                                       QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The unsigned 0 replaces no earlier notice, and its type must match the UINT32 in the
    // method's signature; -1 leaves the time on screen to the service.
    call.setArguments({QStringLiteral("Mirelune"), QVariant::fromValue(0u), QString(), QStringLiteral("Mirelune"),
                       QString::fromStdString(message), QStringList(), QVariantMap(), -1});
    return call;
}

}  // namespace

// The call goes on a connection of its own to the bus the environment names now, which is
// dropped once the service has answered.
void showDesktopNotice(const std::string& message) {
    base::log(message);
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is nothing to queue the call on, so the message is only
    // logged.
    if (!application) return;
    QMetaObject::invokeMethod(
        application,
        [message] {
            const QString name = linux_backend::uniqueBusConnectionName();
            QDBusConnection bus = linux_backend::connectToSessionBus(name);
            if (!bus.isConnected()) {
                QDBusConnection::disconnectFromBus(name);
                return;
            }
            auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(notifyCall(message)), QCoreApplication::instance());
            // An error reply finishes the call too, so the connection is dropped either way. The
            // watcher is still emitting here, hence deleteLater.
            QObject::connect(answer, &QDBusPendingCallWatcher::finished, [answer, name] {
                answer->deleteLater();
                QDBusConnection::disconnectFromBus(name);
            });
        },
        Qt::QueuedConnection);
}

}  // namespace platform

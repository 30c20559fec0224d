/*
 * Starts a python-dbusmock notification daemon on the session bus and turns the Notify calls it
 * recorded into readable lines. SessionBusMock runs the process and carries the calls, so
 * DBUS_SESSION_BUS_ADDRESS must be set before construction, or it throws.
 */
#include <platform/testing/PrivateNotificationService.h>

#include "PrivateSystemBus.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace platform::testing {

PrivateNotificationService::PrivateNotificationService()
    : mock_(std::make_unique<SessionBusMock>("notification_daemon", "org.freedesktop.Notifications", "mirelune-private-notifications",
                                             "the notification service", false)) {}

PrivateNotificationService::~PrivateNotificationService() = default;

std::vector<std::string> PrivateNotificationService::notifications() const {
    const QDBusMessage reply = mock_->callMock(QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("GetMethodCalls"),
                                               {QStringLiteral("Notify")});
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
        // Notify takes the application name at 0, the summary at 3 and the body at 4, so a call
        // reads "App: Title: Text". An index past the end gives an empty string, as value() then
        // returns an invalid QVariant.
        shown.push_back(arguments.value(0).toString().toStdString() + ": " + arguments.value(3).toString().toStdString() + ": " +
                        arguments.value(4).toString().toStdString());
    }
    calls.endArray();
    return shown;
}

}  // namespace platform::testing

#pragma once

#include <QDBusConnection>
#include <QString>

namespace platform::linux_backend {

// A connection name no other connection of this process has.
QString uniqueBusConnectionName();
// A connection of its own to the session bus as the environment names it now (Qt's shared
// session bus keeps the first one it reached).
QDBusConnection connectToSessionBus(const QString& name);

}  // namespace platform::linux_backend

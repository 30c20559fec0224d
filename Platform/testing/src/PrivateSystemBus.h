#pragma once

#include <platform/testing/Testing.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace platform::testing {

// The private system bus of the whole test process, shared by the D-Bus mocks: Qt connects to
// the system bus once per process and keeps that connection, so there is one dbus-daemon, started
// by the first mock. Throws std::runtime_error when it cannot start or the process reached
// another system bus first.
void ensurePrivateSystemBus();
// A system bus's configuration that lets everyone do everything, on a socket of its own.
std::string systemBusConfiguration(const std::filesystem::path& socket);
bool isOnTheSystemBus(const QString& service);
// Polls until the condition holds or the hang guard runs out.
bool eventuallyOnTheBus(const std::function<bool()>& condition);
// A method call on the private bus; throws std::runtime_error with the D-Bus error.
QVariantList callOnSystemBus(const QString& service, const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments = {});
// Puts first on PATH, for `path`'s lifetime, a "pkexec" in `folder` that runs the shell `body` in a
// mount namespace of its own whose /run/dbus is empty, the one place pkexec looks for the system
// bus. Beside it lies "bus.conf", a private system bus's configuration for that place, with no
// service folders, so that nothing on such a bus starts on demand. In `body` $0 is the folder, $1
// `argument`, and the rest pkexec's arguments. Exit status 125: the namespace could not be made.
void placeNamespacedPkexec(const std::filesystem::path& folder, const std::string& argument, const std::string& body,
                           std::optional<ScopedEnvironment>& path);

// A dbusmock of `dbusmockTemplate` on the session bus DBUS_SESSION_BUS_ADDRESS names, reached over
// a connection of its own named `connectionName`. Made, it owns `service`; its standard error goes
// to the test's, and its standard output too unless `quiet`. Destruction stops it, then closes the
// connection. Throws std::runtime_error, naming `what`, when there is no session bus or the name is
// not taken in time.
class SessionBusMock {
public:
    SessionBusMock(const QString& dbusmockTemplate, const char* service, const char* connectionName, const std::string& what, bool quiet);
    ~SessionBusMock();
    SessionBusMock(const SessionBusMock&) = delete;
    SessionBusMock& operator=(const SessionBusMock&) = delete;

    // A method of the mock's own interface (org.freedesktop.DBus.Mock) on the object at `path`;
    // throws std::runtime_error with the D-Bus error.
    QDBusMessage callMock(const QString& path, const QString& method, const QVariantList& arguments = {}) const;

private:
    QDBusConnection connection() const;

    std::string address_;
    QString service_;
    QString connectionName_;
    std::unique_ptr<QProcess> process_;
};

// A dbusmock object's call log: each method's name and arguments, byte arrays in hexadecimal and
// option maps as {key=value}.
std::vector<std::string> mockCalls(const QString& service, const QString& path);

}  // namespace platform::testing

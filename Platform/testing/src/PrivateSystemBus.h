#pragma once

#include <QString>
#include <QVariant>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>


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
// A dbusmock object's call log: each method's name and arguments, byte arrays in hexadecimal and
// option maps as {key=value}.
std::vector<std::string> mockCalls(const QString& service, const QString& path);

}  // namespace platform::testing

#pragma once

#include <platform/testing/Testing.h>

#include <QVariant>

#include <memory>
#include <optional>
#include <string>

class QProcess;

namespace platform::testing {

// A private system bus (dbus-daemon), optionally with python-dbusmock's BlueZ on it, for the
// tests of the QtBluetooth backend. Make it before the process's first D-Bus use: it points
// DBUS_SYSTEM_BUS_ADDRESS at the private bus and has Qt speak BlueZ's D-Bus GATT API. Throws
// std::runtime_error when a peer cannot start.
class PrivateBluez {
public:
    explicit PrivateBluez(bool startBluez = true);
    ~PrivateBluez();
    PrivateBluez(const PrivateBluez&) = delete;
    PrivateBluez& operator=(const PrivateBluez&) = delete;

    // Calls a method of the mock ("org.bluez.Mock" at /org/bluez, or any object's interface);
    // throws std::runtime_error with the D-Bus error when it fails.
    QVariantList call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments = {});
    QVariantList mock(const QString& method, const QVariantList& arguments) {
        return call("/org/bluez", "org.bluez.Mock", method, arguments);
    }
    void setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);

private:
    TemporaryDirectory directory_;
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> bluez_;
    std::optional<ScopedEnvironment> busVariable_, leVersion_;
};

}  // namespace platform::testing

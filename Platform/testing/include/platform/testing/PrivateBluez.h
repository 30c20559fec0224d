#pragma once

#include <platform/testing/Testing.h>

#include <QVariant>

#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace platform::testing {

// python-dbusmock's BlueZ on a private system bus, for the tests of the QtBluetooth backend.
//
// Qt connects to the system bus once per process and keeps that connection for good, and reads
// the BlueZ version it speaks once too. So the bus is one dbus-daemon for the whole test
// process: the first PrivateBluez starts it, points DBUS_SYSTEM_BUS_ADDRESS at it and sets
// BLUETOOTH_FORCE_DBUS_LE_VERSION (Qt then speaks BlueZ's D-Bus GATT API) for the rest of the
// process. Make it before the process's first D-Bus use: a process that reached another system
// bus first gets std::runtime_error. Each PrivateBluez runs a mock of its own and stops it at the
// end, so tests share no BlueZ state. The mock is the template Platform/testing/dbusmock/
// bluez_gatt.py: bluez5's, plus GATT objects (AddGattService, AddGattCharacteristic,
// AddGattDescriptor) and a device Connect that leaves ServicesResolved to the test. Throws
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
    // The object path a mock method returned.
    QString mockPath(const QString& method, const QVariantList& arguments) { return mock(method, arguments).value(0).toString(); }
    void setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);

    // The methods called on one object so far, in order: each its name and its arguments, byte
    // arrays in hexadecimal and option maps as {key=value}, such as "WriteValue af {type=command}".
    std::vector<std::string> calls(const QString& path);

private:
    std::unique_ptr<QProcess> bluez_;
};

}  // namespace platform::testing

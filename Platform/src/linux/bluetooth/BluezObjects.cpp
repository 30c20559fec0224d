#include "BluezObjects.h"

#include <platform/BluetoothCentral.h>

#include <base/Text.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <algorithm>
#include <cstdio>

namespace platform::bluez {

namespace {

using Properties = QMap<QString, QVariant>;
using Interfaces = QMap<QString, Properties>;

// GetManagedObjects answers a{oa{sa{sv}}}.
QMap<QDBusObjectPath, Interfaces> managedObjects(const QDBusMessage& reply) {
    QMap<QDBusObjectPath, Interfaces> objects;
    const QDBusArgument argument = reply.arguments().value(0).value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QDBusObjectPath path;
        Interfaces interfaces;
        argument.beginMapEntry();
        argument >> path;
        argument.beginMap();
        while (!argument.atEnd()) {
            QString name;
            Properties properties;
            argument.beginMapEntry();
            argument >> name >> properties;
            argument.endMapEntry();
            interfaces.insert(name, properties);
        }
        argument.endMap();
        argument.endMapEntry();
        objects.insert(path, interfaces);
    }
    argument.endMap();
    return objects;
}

bool isPermissionError(const QString& name) {
    return name.endsWith(".NotAuthorized") || name.endsWith(".NotPermitted") || name.endsWith(".AccessDenied");
}

}  // namespace

Snapshot read() {
    Snapshot snapshot;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered("org.bluez")) {
        snapshot.radio = BluetoothRadioState::unsupported;
        return snapshot;
    }
    snapshot.hasService = true;
    QDBusMessage call = QDBusMessage::createMethodCall("org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
    QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        snapshot.radio = isPermissionError(reply.errorName()) ? BluetoothRadioState::unauthorized : BluetoothRadioState::unsupported;
        return snapshot;
    }
    bool hasAdapter = false, powered = false;
    const auto objects = managedObjects(reply);
    for (auto object = objects.begin(); object != objects.end(); ++object) {
        if (auto adapter = object->find("org.bluez.Adapter1"); adapter != object->end() && !hasAdapter) {
            hasAdapter = true;
            powered = adapter->value("Powered").toBool();
        }
        if (auto device = object->find("org.bluez.Device1"); device != object->end()) {
            Snapshot::Device entry{device->value("Address").toString().toStdString(), device->value("Name").toString().toStdString(),
                                   device->value("Connected").toBool(), {}};
            for (const QString& uuid : device->value("UUIDs").toStringList()) entry.uuids.push_back(uuid.toLower().toStdString());
            snapshot.devices.push_back(std::move(entry));
        }
    }
    snapshot.radio = !hasAdapter ? BluetoothRadioState::unsupported
                                 : (powered ? BluetoothRadioState::poweredOn : BluetoothRadioState::poweredOff);
    return snapshot;
}

base::UUID peripheralID(const std::string& address) {
    std::string digits;
    for (char c : address)
        if (c != ':') digits += c;
    return base::UUID::fromString("00000000-0000-0000-0000-" + digits).value_or(base::UUID{});
}

std::string fullUUID(const std::string& uuid) {
    if (uuid.size() == 4) return "0000" + base::lowercased(uuid) + "-0000-1000-8000-00805f9b34fb";
    return base::lowercased(uuid);
}

}  // namespace platform::bluez

namespace platform {

std::optional<std::string> bluetoothAddress(const base::UUID& peripheral) {
    const auto& b = peripheral.bytes;
    if (std::any_of(b.begin(), b.begin() + 10, [](std::uint8_t byte) { return byte != 0; })) return std::nullopt;
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace platform

#include "BluezObjects.h"
#include "linux/dbus/BusSignalListener.h"

#include <platform/BluetoothCentral.h>
#include <platform/Scheduler.h>

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QDBusConnection>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace platform {

namespace {

constexpr Duration connectRetryInterval{1.0};
constexpr std::uint16_t clientConfigurationNotify = 0x0001, clientConfigurationIndicate = 0x0002;

// "180F" for SIG-assigned 16-bit UUIDs, else the upper-case 128-bit form.
std::string uuidText(const QBluetoothUuid& uuid) {
    bool isShort = false;
    const quint16 value = uuid.toUInt16(&isShort);
    if (isShort) {
        char text[5];
        std::snprintf(text, sizeof text, "%04X", value);
        return text;
    }
    return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

bool isWanted(const std::vector<std::string>& filter, const std::string& uuid) {
    return filter.empty() || std::ranges::find(filter, uuid) != filter.end();
}

// One peripheral's link and GATT objects.
struct Link {
    std::unique_ptr<QLowEnergyController> controller;
    std::vector<std::unique_ptr<QLowEnergyService>> services;  // index + 1 is the service handle
    bool wanted = false;                                       // a connect request is pending or up
    QLowEnergyController::Error lastError = QLowEnergyController::NoError;
};

// A central over QtBluetooth and BlueZ, living on the owner's queue.
class QtBluetoothCentral final : public BluetoothCentral {
public:
    // The first state reaches the delegate only once the central has been handed over: a delegate
    // that makes its central and keeps it would otherwise hear the state before it has a central
    // to scan with, and never hear it again while the adapter stays as it is.
    QtBluetoothCentral(BluetoothCentralDelegate& delegate, QueueHandle queue) : delegate_(delegate), queue_(std::move(queue)) {
        queue_.post([this, alive = alive_] {
            if (*alive) watchRadio();
        });
    }
    ~QtBluetoothCentral() override {
        *alive_ = false;
        if (agent_) agent_->stop();
        if (radioListener_) {
            forEachRadioSignal([this](QDBusConnection& bus, const RadioSignal& radioSignal) {
                bus.disconnect(radioSignal.service, radioSignal.path, radioSignal.interface, radioSignal.name, radioSignal.arguments, QString(), radioListener_.get(),
                               SLOT(received(QDBusMessage)));
            });
            radioListener_->detach();
            // A QObject goes on its own thread.
            if (radioListener_->thread() != QThread::currentThread()) radioListener_.release()->deleteLater();
        }
    }

    BluetoothRadioState state() const override { return radio_; }
    bool hasBluetoothService() const override { return hasService_; }

    std::vector<base::UUID> retrieveConnectedPeripherals(const std::vector<std::string>& serviceUUIDs) override {
        std::vector<base::UUID> found;
        for (const bluez::Snapshot::Device& device : bluez::read().devices) {
            if (!device.connected) continue;
            if (std::ranges::any_of(serviceUUIDs, [&](const std::string& uuid) {
                    return std::ranges::find(device.uuids, bluez::fullUUID(uuid)) != device.uuids.end();
                })) {
                const base::UUID id = bluez::peripheralID(device.address);
                names_[id] = device.name;
                found.push_back(id);
            }
        }
        return found;
    }

    void scanForPeripherals() override {
        reported_.clear();
        if (!agent_) {
            agent_ = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
            agent_->setLowEnergyDiscoveryTimeout(0);  // until stopped
            QObject::connect(agent_.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered,
                             [this](const QBluetoothDeviceInfo& info) { discovered(info); });
        }
        agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    }

    void stopScan() override {
        if (agent_) agent_->stop();
    }

    void connect(const base::UUID& peripheral) override {
        Link& link = links_[peripheral];
        link.wanted = true;
        if (!link.controller) makeController(peripheral, link);
        if (link.controller->state() == QLowEnergyController::UnconnectedState) link.controller->connectToDevice();
    }

    void cancelConnection(const base::UUID& peripheral) override {
        auto found = links_.find(peripheral);
        if (found == links_.end() || !found->second.controller) return;
        found->second.wanted = false;
        if (found->second.controller->state() == QLowEnergyController::UnconnectedState) {
            delegate_.didDisconnect(peripheral, std::nullopt);
            return;
        }
        found->second.controller->disconnectFromDevice();
    }

    std::optional<std::string> name(const base::UUID& peripheral) const override {
        auto found = names_.find(peripheral);
        return found == names_.end() || found->second.empty() ? std::nullopt : std::optional(found->second);
    }

    BluetoothPeripheralState peripheralState(const base::UUID& peripheral) const override {
        auto found = links_.find(peripheral);
        if (found == links_.end() || !found->second.controller) return BluetoothPeripheralState::disconnected;
        switch (found->second.controller->state()) {
        case QLowEnergyController::UnconnectedState: return BluetoothPeripheralState::disconnected;
        case QLowEnergyController::ConnectingState: return BluetoothPeripheralState::connecting;
        case QLowEnergyController::ClosingState: return BluetoothPeripheralState::disconnecting;
        default: return BluetoothPeripheralState::connected;
        }
    }

    void discoverServices(const base::UUID& peripheral, const std::vector<std::string>& serviceUUIDs) override {
        Link& link = links_.at(peripheral);
        QLowEnergyController* controller = link.controller.get();
        QObject::disconnect(controller, &QLowEnergyController::discoveryFinished, nullptr, nullptr);
        QObject::connect(controller, &QLowEnergyController::discoveryFinished, controller, [this, peripheral, serviceUUIDs] {
            Link& current = links_.at(peripheral);
            current.services.clear();
            for (const QBluetoothUuid& uuid : current.controller->services())
                if (isWanted(serviceUUIDs, uuidText(uuid)))
                    current.services.emplace_back(current.controller->createServiceObject(uuid));
            delegate_.didDiscoverServices(peripheral, std::nullopt);
        });
        controller->discoverServices();
    }

    std::optional<std::vector<BluetoothGattService>> services(const base::UUID& peripheral) const override {
        auto found = links_.find(peripheral);
        if (found == links_.end()) return std::nullopt;
        std::vector<BluetoothGattService> list;
        for (std::size_t i = 0; i < found->second.services.size(); ++i)
            list.push_back(describe(peripheral, i, found->second.services[i].get(), {}));
        return list;
    }

    void discoverCharacteristics(const base::UUID& peripheral, const BluetoothGattService& service,
                                 const std::vector<std::string>& characteristicUUIDs) override {
        QLowEnergyService* object = serviceAt(peripheral, service.handle);
        if (!object) return;
        const std::size_t index = service.handle - 1;
        auto report = [this, peripheral, index, object, characteristicUUIDs] {
            delegate_.didDiscoverCharacteristics(peripheral, describe(peripheral, index, object, characteristicUUIDs), std::nullopt);
        };
        if (object->state() == QLowEnergyService::RemoteServiceDiscovered) {
            report();
            return;
        }
        QObject::connect(object, &QLowEnergyService::stateChanged, object, [object, report](QLowEnergyService::ServiceState state) {
            if (state == QLowEnergyService::RemoteServiceDiscovered) {
                QObject::disconnect(object, &QLowEnergyService::stateChanged, nullptr, nullptr);
                report();
            }
        });
        QObject::connect(object, &QLowEnergyService::characteristicChanged, object,
                         [this, peripheral, index](const QLowEnergyCharacteristic& c, const QByteArray& value) { valueArrived(peripheral, index, c, value); });
        QObject::connect(object, &QLowEnergyService::characteristicRead, object,
                         [this, peripheral, index](const QLowEnergyCharacteristic& c, const QByteArray& value) { valueArrived(peripheral, index, c, value); });
        object->discoverDetails();
    }

    void readValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic) override {
        if (auto [service, found] = find(peripheral, characteristic); service) service->readCharacteristic(found);
    }

    void setNotifyValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic, bool enabled) override {
        auto [service, found] = find(peripheral, characteristic);
        if (!service) return;
        QLowEnergyDescriptor configuration = found.clientCharacteristicConfiguration();
        if (!configuration.isValid()) return;
        const std::uint16_t bits = !enabled ? 0 : (characteristic.properties & BluetoothCharacteristicProperty::notify) ? clientConfigurationNotify
                                                                                                                     : clientConfigurationIndicate;
        // Little-endian, and a copy: Qt keeps the value until the write's turn in its request queue.
        const char value[] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
        service->writeDescriptor(configuration, QByteArray(value, sizeof value));
    }

    void writeValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic, const std::vector<std::uint8_t>& value,
                    BluetoothWriteType type) override {
        auto [service, found] = find(peripheral, characteristic);
        if (!service) return;
        service->writeCharacteristic(found, QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size())),
                                     type == BluetoothWriteType::withResponse ? QLowEnergyService::WriteWithResponse
                                                                              : QLowEnergyService::WriteWithoutResponse);
    }

private:
    // Characteristic handles: the service's handle in the high half, its position in the low one.
    static std::uint64_t characteristicHandle(std::size_t serviceIndex, std::size_t position) {
        return (static_cast<std::uint64_t>(serviceIndex + 1) << 32) | (position + 1);
    }

    BluetoothGattService describe(const base::UUID&, std::size_t index, QLowEnergyService* object,
                                  const std::vector<std::string>& filter) const {
        BluetoothGattService service{index + 1, uuidText(object->serviceUuid()), {}};
        const QList<QLowEnergyCharacteristic> characteristics = object->characteristics();
        for (qsizetype i = 0; i < characteristics.size(); ++i) {
            const std::string uuid = uuidText(characteristics[i].uuid());
            if (isWanted(filter, uuid))
                service.characteristics.push_back(
                    {characteristicHandle(index, static_cast<std::size_t>(i)), uuid, static_cast<std::uint8_t>(characteristics[i].properties())});
        }
        return service;
    }

    QLowEnergyService* serviceAt(const base::UUID& peripheral, std::uint64_t handle) const {
        auto found = links_.find(peripheral);
        if (found == links_.end() || handle == 0 || handle > found->second.services.size()) return nullptr;
        return found->second.services[handle - 1].get();
    }

    std::pair<QLowEnergyService*, QLowEnergyCharacteristic> find(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic) const {
        QLowEnergyService* service = serviceAt(peripheral, characteristic.handle >> 32);
        const auto position = static_cast<qsizetype>(characteristic.handle & 0xFFFFFFFF) - 1;
        if (!service || position < 0 || position >= service->characteristics().size()) return {nullptr, {}};
        return {service, service->characteristics()[position]};
    }

    void valueArrived(const base::UUID& peripheral, std::size_t serviceIndex, const QLowEnergyCharacteristic& characteristic,
                      const QByteArray& value) {
        QLowEnergyService* service = serviceAt(peripheral, serviceIndex + 1);
        if (!service) return;
        const QList<QLowEnergyCharacteristic> all = service->characteristics();
        auto at = std::find(all.begin(), all.end(), characteristic);
        if (at == all.end()) return;
        const BluetoothCharacteristic described{characteristicHandle(serviceIndex, static_cast<std::size_t>(at - all.begin())),
                                                uuidText(characteristic.uuid()), static_cast<std::uint8_t>(characteristic.properties())};
        delegate_.didUpdateValue(peripheral, described, std::vector<std::uint8_t>(value.begin(), value.end()), std::nullopt);
    }

    void discovered(const QBluetoothDeviceInfo& info) {
        const std::string address = info.address().toString().toStdString();
        if (!reported_.insert(address).second) return;  // duplicates off
        const base::UUID id = bluez::peripheralID(address);
        names_[id] = info.name().toStdString();
        BluetoothAdvertisement advertisement;
        if (!info.name().isEmpty()) advertisement.localName = info.name().toStdString();
        for (const QBluetoothUuid& uuid : info.serviceUuids()) advertisement.serviceUUIDs.push_back(uuidText(uuid));
        delegate_.didDiscover(id, advertisement, info.rssi());
    }

    void makeController(const base::UUID& peripheral, Link& link) {
        QBluetoothDeviceInfo info(QBluetoothAddress(QString::fromStdString(bluetoothAddress(peripheral).value_or(""))),
                                  QString::fromStdString(names_[peripheral]), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        link.controller.reset(QLowEnergyController::createCentral(info));
        QLowEnergyController* controller = link.controller.get();
        QObject::connect(controller, &QLowEnergyController::connected, controller, [this, peripheral] { delegate_.didConnect(peripheral); });
        QObject::connect(controller, &QLowEnergyController::disconnected, controller, [this, peripheral] {
            links_.at(peripheral).services.clear();
            delegate_.didDisconnect(peripheral, std::nullopt);
        });
        // Qt reports some errors before the state falls back and some with no state change at all.
        QObject::connect(controller, &QLowEnergyController::errorOccurred, controller, [this, peripheral, controller](QLowEnergyController::Error error) {
            links_.at(peripheral).lastError = error;
            if (controller->state() == QLowEnergyController::UnconnectedState) attemptEnded(peripheral);
        });
        QObject::connect(controller, &QLowEnergyController::stateChanged, controller, [this, peripheral](QLowEnergyController::ControllerState state) {
            if (state == QLowEnergyController::UnconnectedState) attemptEnded(peripheral);
        });
    }

    // A connection attempt failed, or a link ended, with the error Qt gave (none for a plain end).
    void attemptEnded(const base::UUID& peripheral) {
        Link& link = links_.at(peripheral);
        const QLowEnergyController::Error error = std::exchange(link.lastError, QLowEnergyController::NoError);
        if (error == QLowEnergyController::NoError || !link.wanted) return;
        // An attempt that timed out because the remote is away is repeated: the request does not expire.
        if (error == QLowEnergyController::UnknownRemoteDeviceError || error == QLowEnergyController::NetworkError ||
            error == QLowEnergyController::ConnectionError) {
            Scheduler::shared().after(
                connectRetryInterval,
                [this, peripheral, alive = alive_] {
                    if (!*alive) return;
                    Link& again = links_.at(peripheral);
                    if (again.wanted && again.controller->state() == QLowEnergyController::UnconnectedState)
                        again.controller->connectToDevice();
                },
                queue_);
            return;
        }
        link.wanted = false;
        delegate_.didFailToConnect(peripheral, link.controller->errorString().toStdString());
    }

    // A bus signal after which the adapter may have changed.
    struct RadioSignal {
        QString service, path, interface, name;
        QStringList arguments;  // the first arguments it must carry
    };

    template <class Visit>
    static void forEachRadioSignal(Visit visit) {
        QDBusConnection bus = QDBusConnection::systemBus();
        const RadioSignal watched[] = {
            {"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged", {"org.bluez"}},
            {"org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", {}},
            {"org.bluez", "/", "org.freedesktop.DBus.ObjectManager", "InterfacesRemoved", {}},
            {"org.bluez", QString(), "org.freedesktop.DBus.Properties", "PropertiesChanged", {"org.bluez.Adapter1"}},
        };
        for (const RadioSignal& radioSignal : watched) visit(bus, radioSignal);
    }

    // QtBluetooth passes on no radio changes, so the central reads BlueZ's adapter once and again
    // after each bus signal that may change it: BlueZ starting or stopping, an adapter added or
    // removed, an adapter's properties changing. Between them the queue sleeps.
    void watchRadio() {
        radioListener_ = std::make_unique<linux_backend::BusSignalListener>([this](const QDBusMessage&) { readRadio(); });
        forEachRadioSignal([this](QDBusConnection& bus, const RadioSignal& radioSignal) {
            bus.connect(radioSignal.service, radioSignal.path, radioSignal.interface, radioSignal.name, radioSignal.arguments, QString(), radioListener_.get(),
                        SLOT(received(QDBusMessage)));
        });
        readRadio();
    }

    void readRadio() {
        const bluez::Snapshot now = bluez::read();
        if (now.radio != radio_ || now.hasService != hasService_ || first_) {
            first_ = false;
            radio_ = now.radio;
            hasService_ = now.hasService;
            delegate_.centralDidUpdateState();
        }
    }

    BluetoothCentralDelegate& delegate_;
    QueueHandle queue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    BluetoothRadioState radio_ = BluetoothRadioState::unknown;
    bool hasService_ = false;
    bool first_ = true;
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> agent_;
    std::unique_ptr<linux_backend::BusSignalListener> radioListener_;
    std::set<std::string> reported_;
    std::map<base::UUID, std::string> names_;
    std::map<base::UUID, Link> links_;
};

}  // namespace

BluetoothCentralFactory systemBluetoothCentralFactory() {
    return [](BluetoothCentralDelegate& delegate, QueueHandle queue) -> std::unique_ptr<BluetoothCentral> {
        return std::make_unique<QtBluetoothCentral>(delegate, std::move(queue));
    };
}

}  // namespace platform

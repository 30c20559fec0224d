/*
 * Simulates a Bluetooth radio with its peripherals and reports events to the delegates of the
 * centrals created from it. The caller's methods and the centrals both work on one shared World,
 * which holds the scripted peripherals, their connection state and a log of calls. Events leave
 * through World::post(), which queues them on each live central's own queue, so delegates are not
 * called directly. waitUntilIdle() lets the caller wait for those queued events before checking
 * results.
 */
#include <platform/testing/SimulatedBluetooth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace platform::testing {

namespace {

// Puts a space before each part, so A1 and B2 give " A1 B2" and an empty list adds nothing to the
// logged call.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += " " + part;
    return text;
}

// An empty filter accepts every UUID.
bool isWanted(const std::vector<std::string>& filter, const std::string& uuid) {
    return filter.empty() || std::ranges::find(filter, uuid) != filter.end();
}

// The delegate of one central while that central lives; checked on its queue before each call.
struct Link {
    // Not owned: the delegate has to outlive its central.
    BluetoothCentralDelegate* delegate;
    QueueHandle queue;
};

}  // namespace

// State shared by the simulation, its factory and the centrals. It must be owned by a shared_ptr,
// because post() calls shared_from_this() to keep it alive until queued callbacks have run.
struct SimulatedBluetooth::World : std::enable_shared_from_this<World> {
    struct Known {
        Peripheral script;
        BluetoothPeripheralState state = BluetoothPeripheralState::disconnected;
        // True while a connect request waits for the peripheral to become reachable. There is no
        // timeout: it ends by connecting, failing or being cancelled.
        bool connectPending = false;
        // Empty until a discovery succeeds on the current connection, which differs from a list
        // with no entries, where discovery ran and nothing matched.
        std::optional<std::vector<BluetoothGattService>> discovered;
    };

    // Not recursive, and record() takes it, so callers log before they lock. post() takes
    // linksMutex while this one may be held, so code holding linksMutex must not lock this one.
    mutable std::mutex mutex;
    mutable std::mutex linksMutex;  // apart, so that posting works while `mutex` is held
    BluetoothRadioState radio = BluetoothRadioState::unknown;
    bool hasService = true;
    std::map<base::UUID, Known> peripherals;
    std::vector<std::string> calls;
    bool scanning = false;
    std::vector<std::weak_ptr<Link>> links;
    // Callbacks that are queued or still running; waitUntilIdle() watches it.
    std::atomic<int> pending{0};

    void record(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }

    // Runs `call` on every live central's queue with its delegate.
    template <class Call>
    void post(Call call) {
        // Live links are gathered under the lock and posted to after it is released, so linksMutex
        // is not held while calling into a queue.
        std::vector<std::shared_ptr<Link>> live;
        {
            std::lock_guard lock(linksMutex);
            for (const auto& weak : links)
                if (auto link = weak.lock()) live.push_back(link);
        }
        for (const auto& link : live) {
            // Raised before posting, since the queue may run the callback before post() returns;
            // counting later could let waitUntilIdle() see zero too early.
            ++pending;
            std::weak_ptr<Link> weak = link;
            bool posted = link->queue.post([weak, call, self = shared_from_this()] {
                if (auto alive = weak.lock()) call(*alive->delegate);
                // Lowered even when the central is gone and its delegate was skipped, otherwise
                // the count would never return to zero.
                --self->pending;
            });
            // A refused callback will not run and lower the count itself.
            if (!posted) --pending;
        }
    }

    // Completes a connect request if the peripheral can be reached; the mutex is held.
    void tryConnect(const base::UUID& id) {
        Known& known = peripherals.at(id);
        // A scripted failure wins over reachability and also ends the request, so a later
        // setReachable() does not retry it.
        if (known.script.connectFailure) {
            known.connectPending = false;
            known.state = BluetoothPeripheralState::disconnected;
            std::optional<std::string> error = *known.script.connectFailure;
            post([id, error](BluetoothCentralDelegate& delegate) { delegate.didFailToConnect(id, error); });
            return;
        }
        // The request stays pending in the connecting state with no callback, until setReachable()
        // comes back here.
        if (!known.script.reachable) return;
        known.connectPending = false;
        known.state = BluetoothPeripheralState::connected;
        // Services found on an earlier connection do not carry over.
        known.discovered.reset();
        post([id](BluetoothCentralDelegate& delegate) { delegate.didConnect(id); });
    }

    // Called with the mutex held. It leaves connectPending alone, so cancelConnection() clears
    // that first; otherwise a cancelled request would complete once the peripheral became
    // reachable.
    void disconnected(const base::UUID& id, std::optional<std::string> error) {
        Known& known = peripherals.at(id);
        known.state = BluetoothPeripheralState::disconnected;
        known.discovered.reset();
        post([id, error](BluetoothCentralDelegate& delegate) { delegate.didDisconnect(id, error); });
    }
};

namespace {

// One client's view of the World. Requests are logged, change the shared state and answer through
// post(), so the answer to one central's request reaches the delegates of all live centrals.
class SimulatedCentral final : public BluetoothCentral {
public:
    SimulatedCentral(std::shared_ptr<SimulatedBluetooth::World> world, BluetoothCentralDelegate& delegate, QueueHandle queue)
        : world_(std::move(world)), link_(std::make_shared<Link>(Link{&delegate, queue})) {
        std::lock_guard lock(world_->linksMutex);
        world_->links.push_back(link_);
    }
    ~SimulatedCentral() override {
        // Released before the sweep, because only an expired link is erased; in the opposite order
        // this central's entry would stay in the list.
        link_.reset();
        std::lock_guard lock(world_->linksMutex);
        std::erase_if(world_->links, [](const std::weak_ptr<Link>& link) { return link.expired(); });
    }

    BluetoothRadioState state() const override {
        std::lock_guard lock(world_->mutex);
        return world_->radio;
    }
    bool hasBluetoothService() const override {
        std::lock_guard lock(world_->mutex);
        return world_->hasService;
    }

    std::vector<base::UUID> retrieveConnectedPeripherals(const std::vector<std::string>& serviceUUIDs) override {
        // Logged before locking, as record() takes the same mutex and would otherwise block on
        // itself. The other requests follow this order too.
        world_->record("retrieveConnected" + joined(serviceUUIDs));
        std::lock_guard lock(world_->mutex);
        std::vector<base::UUID> found;
        for (const auto& [id, known] : world_->peripherals) {
            if (!known.script.connectedToSystem) continue;
            // One wanted service is enough. A peripheral without services is left out even with an
            // empty filter, since any_of over nothing is false.
            if (std::ranges::any_of(known.script.services,
                                    [&](const BluetoothGattService& service) { return isWanted(serviceUUIDs, service.uuid); }))
                found.push_back(id);
        }
        return found;
    }

    void scanForPeripherals() override {
        world_->record("scan");
        std::lock_guard lock(world_->mutex);
        world_->scanning = true;
    }
    void stopScan() override {
        world_->record("stopScan");
        std::lock_guard lock(world_->mutex);
        world_->scanning = false;
    }

    void connect(const base::UUID& peripheral) override {
        world_->record("connect " + peripheral.uuidString());
        std::lock_guard lock(world_->mutex);
        auto found = world_->peripherals.find(peripheral);
        // An unknown peripheral leaves a log entry but causes no state change and no callback.
        if (found == world_->peripherals.end()) return;
        found->second.connectPending = true;
        // Set before tryConnect(), which may overwrite it at once: a reachable peripheral ends up
        // connected, one with a scripted failure disconnected, and an unreachable one stays
        // connecting.
        found->second.state = BluetoothPeripheralState::connecting;
        world_->tryConnect(peripheral);
    }
    void cancelConnection(const base::UUID& peripheral) override {
        world_->record("cancel " + peripheral.uuidString());
        std::lock_guard lock(world_->mutex);
        auto found = world_->peripherals.find(peripheral);
        if (found == world_->peripherals.end()) return;
        found->second.connectPending = false;
        // Reports didDisconnect without an error, even if the connection was still pending.
        world_->disconnected(peripheral, std::nullopt);
    }

    std::optional<std::string> name(const base::UUID& peripheral) const override {
        std::lock_guard lock(world_->mutex);
        auto found = world_->peripherals.find(peripheral);
        return found == world_->peripherals.end() ? std::nullopt : found->second.script.name;
    }
    BluetoothPeripheralState peripheralState(const base::UUID& peripheral) const override {
        std::lock_guard lock(world_->mutex);
        auto found = world_->peripherals.find(peripheral);
        return found == world_->peripherals.end() ? BluetoothPeripheralState::disconnected : found->second.state;
    }

    void discoverServices(const base::UUID& peripheral, const std::vector<std::string>& serviceUUIDs) override {
        world_->record("discoverServices" + joined(serviceUUIDs));
        std::lock_guard lock(world_->mutex);
        // Unlike connect(), this throws std::out_of_range for an unknown peripheral; the call is
        // already logged by then.
        auto& known = world_->peripherals.at(peripheral);
        std::optional<std::string> error = known.script.serviceDiscoveryError;
        if (!error) {
            std::vector<BluetoothGattService> found;
            // Services are stored without their characteristics, which arrive only through
            // discoverCharacteristics(). When an error is scripted, the earlier result stays in
            // place.
            for (const BluetoothGattService& service : known.script.services)
                if (isWanted(serviceUUIDs, service.uuid)) found.push_back({service.handle, service.uuid, {}});
            known.discovered = std::move(found);
        }
        world_->post([peripheral, error](BluetoothCentralDelegate& delegate) { delegate.didDiscoverServices(peripheral, error); });
    }

    std::optional<std::vector<BluetoothGattService>> services(const base::UUID& peripheral) const override {
        std::lock_guard lock(world_->mutex);
        auto found = world_->peripherals.find(peripheral);
        return found == world_->peripherals.end() ? std::nullopt : found->second.discovered;
    }

    void discoverCharacteristics(const base::UUID& peripheral, const BluetoothGattService& service,
                                 const std::vector<std::string>& characteristicUUIDs) override {
        world_->record("discoverCharacteristics " + service.uuid + ":" + joined(characteristicUUIDs));
        std::lock_guard lock(world_->mutex);
        auto& known = world_->peripherals.at(peripheral);
        BluetoothGattService result{service.handle, service.uuid, {}};
        for (const BluetoothGattService& scripted : known.script.services) {
            // Compared by handle, so two services with the same UUID stay apart. An unknown handle
            // gives a result with no characteristics.
            if (scripted.handle != service.handle) continue;
            for (const BluetoothCharacteristic& characteristic : scripted.characteristics)
                if (isWanted(characteristicUUIDs, characteristic.uuid)) result.characteristics.push_back(characteristic);
        }
        std::optional<std::string> error = known.script.characteristicDiscoveryError;
        // The result travels in the callback alone; services() keeps returning the entries without
        // characteristics.
        world_->post([peripheral, result, error](BluetoothCentralDelegate& delegate) {
            delegate.didDiscoverCharacteristics(peripheral, result, error);
        });
    }

    void readValue(const base::UUID& peripheral, const BluetoothCharacteristic& characteristic) override {
        world_->record("read " + characteristic.uuid);
        std::lock_guard lock(world_->mutex);
        const auto& values = world_->peripherals.at(peripheral).script.values;
        auto found = values.find(characteristic.handle);
        std::optional<std::vector<std::uint8_t>> value;
        // With no scripted value the callback still comes, carrying neither a value nor an error.
        if (found != values.end()) value = found->second;
        world_->post([peripheral, characteristic, value](BluetoothCentralDelegate& delegate) {
            delegate.didUpdateValue(peripheral, characteristic, value, std::nullopt);
        });
    }

    // Only logged: no callback follows, and deliverValue() sends values whether or not anyone has
    // subscribed.
    void setNotifyValue(const base::UUID&, const BluetoothCharacteristic& characteristic, bool enabled) override {
        world_->record((enabled ? "subscribe " : "unsubscribe ") + characteristic.uuid);
    }

    void writeValue(const base::UUID&, const BluetoothCharacteristic& characteristic, const std::vector<std::uint8_t>& value,
                    BluetoothWriteType type) override {
        std::string bytes;
        for (std::uint8_t byte : value) {
            // Room for two hex digits and the terminating null. Bytes 10 and 255 are logged as
            // 0AFF.
            char digits[4];
            std::snprintf(digits, sizeof digits, "%02X", byte);
            bytes += digits;
        }
        // The write stops at the log: scripted values stay as they were, and no reply is posted
        // even for withResponse.
        world_->record("write " + characteristic.uuid + " " + bytes +
                       (type == BluetoothWriteType::withResponse ? " withResponse" : " withoutResponse"));
    }

private:
    std::shared_ptr<SimulatedBluetooth::World> world_;
    std::shared_ptr<Link> link_;
};

}  // namespace

SimulatedBluetooth::SimulatedBluetooth() : world_(std::make_shared<World>()) {}
SimulatedBluetooth::~SimulatedBluetooth() = default;

BluetoothCentralFactory SimulatedBluetooth::factory() {
    // Holding the World rather than this object lets the factory and its centrals go on working
    // after the simulation is destroyed.
    return [world = world_](BluetoothCentralDelegate& delegate, QueueHandle queue) -> std::unique_ptr<BluetoothCentral> {
        auto central = std::make_unique<SimulatedCentral>(world, delegate, queue);
        // Goes to every live central, so creating a second one also notifies the first. The new
        // delegate may be called before the factory has returned.
        world->post([](BluetoothCentralDelegate& each) { each.centralDidUpdateState(); });
        return central;
    };
}

void SimulatedBluetooth::setRadioState(BluetoothRadioState state) {
    {
        std::lock_guard lock(world_->mutex);
        world_->radio = state;
    }
    // Posted after the change, so a delegate that reads state() in its callback does not find the
    // old value.
    world_->post([](BluetoothCentralDelegate& delegate) { delegate.centralDidUpdateState(); });
}

void SimulatedBluetooth::setBluetoothServiceRunning(bool runs) {
    {
        std::lock_guard lock(world_->mutex);
        world_->hasService = runs;
    }
    world_->post([](BluetoothCentralDelegate& delegate) { delegate.centralDidUpdateState(); });
}

void SimulatedBluetooth::addPeripheral(Peripheral peripheral) {
    std::lock_guard lock(world_->mutex);
    // Copied first, because the peripheral is moved away in the next step.
    const base::UUID id = peripheral.id;
    World::Known known{std::move(peripheral)};
    if (known.script.connectedToSystem) known.state = BluetoothPeripheralState::connected;
    // Adding the same id again replaces the whole entry, including its connection state and a
    // pending request.
    world_->peripherals[id] = std::move(known);
}

void SimulatedBluetooth::setName(const base::UUID& id, std::optional<std::string> name) {
    std::lock_guard lock(world_->mutex);
    world_->peripherals.at(id).script.name = std::move(name);
}

void SimulatedBluetooth::advertise(const base::UUID& id, BluetoothAdvertisement advertisement, int rssi) {
    {
        std::lock_guard lock(world_->mutex);
        // Advertisements sent while nobody scans are dropped, not kept for later. The id is not
        // looked up, so the peripheral need not have been added.
        if (!world_->scanning) return;
    }
    world_->post([id, advertisement, rssi](BluetoothCentralDelegate& delegate) { delegate.didDiscover(id, advertisement, rssi); });
}

void SimulatedBluetooth::setReachable(const base::UUID& id, bool reachable) {
    std::lock_guard lock(world_->mutex);
    World::Known& known = world_->peripherals.at(id);
    known.script.reachable = reachable;
    // Only a waiting request is completed. Setting false does not end an existing connection;
    // dropConnection() does that.
    if (reachable && known.connectPending) world_->tryConnect(id);
}

void SimulatedBluetooth::dropConnection(const base::UUID& id, std::optional<std::string> error) {
    std::lock_guard lock(world_->mutex);
    world_->disconnected(id, std::move(error));
}

void SimulatedBluetooth::deliverValue(const base::UUID& id, std::uint64_t characteristicHandle,
                                      std::optional<std::vector<std::uint8_t>> value, std::optional<std::string> error) {
    // Stays default-constructed if no service has the handle, and the value is delivered all the
    // same. Scripted values are not touched, so readValue() keeps answering with those.
    BluetoothCharacteristic characteristic;
    {
        std::lock_guard lock(world_->mutex);
        for (const BluetoothGattService& service : world_->peripherals.at(id).script.services)
            for (const BluetoothCharacteristic& each : service.characteristics)
                if (each.handle == characteristicHandle) characteristic = each;
    }
    world_->post([id, characteristic, value, error](BluetoothCentralDelegate& delegate) {
        delegate.didUpdateValue(id, characteristic, value, error);
    });
}

std::vector<std::string> SimulatedBluetooth::calls() const {
    std::lock_guard lock(world_->mutex);
    return world_->calls;
}

void SimulatedBluetooth::clearCalls() {
    std::lock_guard lock(world_->mutex);
    world_->calls.clear();
}

bool SimulatedBluetooth::isScanning() const {
    std::lock_guard lock(world_->mutex);
    return world_->scanning;
}

std::size_t SimulatedBluetooth::centralCount() const {
    std::lock_guard lock(world_->linksMutex);
    return static_cast<std::size_t>(
        std::ranges::count_if(world_->links, [](const std::weak_ptr<Link>& link) { return !link.expired(); }));
}

// A callback that triggers another raises the count before lowering it for itself: didConnect
// calling discoverServices() takes it from 1 to 2, then 1, then 0, so whole chains are awaited.
// Calling this from within a callback would never return, as that callback is itself counted.
void SimulatedBluetooth::waitUntilIdle() const {
    while (world_->pending.load() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace platform::testing

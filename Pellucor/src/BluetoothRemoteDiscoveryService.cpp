#include <pellucor/BluetoothRemoteDiscoveryService.h>

#include "BluetoothRemoteDiscoveryEngine.h"

namespace pellucor {

BluetoothRemoteDiscoveryService::BluetoothRemoteDiscoveryService(platform::BluetoothCentralFactory makeCentral)
    : queue_("com.mirelune.remote.bluetooth"), engine_(std::make_shared<Engine>(*this, std::move(makeCentral), queue_.handle())) {}

BluetoothRemoteDiscoveryService::~BluetoothRemoteDiscoveryService() {
    // The central and its platform objects live on the queue's thread, so they end there.
    queue_.post([engine = std::move(engine_)]() mutable { engine.reset(); });
}

template <class Step>
void BluetoothRemoteDiscoveryService::post(Step step) {
    queue_.post([weak = std::weak_ptr<Engine>(engine_), step = std::move(step)] {
        if (auto engine = weak.lock()) step(*engine);
    });
}

void BluetoothRemoteDiscoveryService::startScanning() {
    post([](Engine& engine) { engine.startScanningOnBluetoothQueue(); });
}

void BluetoothRemoteDiscoveryService::stopScanning() {
    post([](Engine& engine) { engine.stopScanningOnBluetoothQueue(); });
}

void BluetoothRemoteDiscoveryService::connect(const base::UUID& deviceID) {
    post([deviceID](Engine& engine) { engine.connectOnBluetoothQueue(deviceID); });
}

void BluetoothRemoteDiscoveryService::disconnect() {
    post([](Engine& engine) { engine.disconnectOnBluetoothQueue(); });
}

void BluetoothRemoteDiscoveryService::drain() { queue_.drain(); }

bool BluetoothRemoteDiscoveryService::isSiriRemote(const std::optional<std::string>& name) {
    return Engine::isSiriRemote(name);
}

}  // namespace pellucor

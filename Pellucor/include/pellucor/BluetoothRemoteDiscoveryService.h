#pragma once

#include <pellucor/BluetoothRemoteDiscoverySnapshot.h>
#include <pellucor/PellucorEvent.h>

#include <platform/BluetoothCentral.h>
#include <platform/SerialQueue.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pellucor {

// Finds Siri Remotes over Bluetooth Low Energy, connects the first one it recognises and turns
// the remote's values into raw payloads, events and battery levels. Its state lives on its own
// queue "com.mirelune.remote.bluetooth"; the public calls may come from any thread and only post
// there. The callbacks are set before startScanning() and are called on that queue.
class BluetoothRemoteDiscoveryService {
public:
    std::function<void(const BluetoothRemoteDiscoverySnapshot&)> onSnapshotChanged;
    std::function<void(const std::vector<PellucorEvent>&)> onTransportEvents;
    std::function<void(const std::vector<std::uint8_t>&)> onRawPayload;
    std::function<void(std::optional<int>)> onBatteryLevelChanged;  // absent: the remote went away

    explicit BluetoothRemoteDiscoveryService(
        platform::BluetoothCentralFactory makeCentral = platform::systemBluetoothCentralFactory());
    ~BluetoothRemoteDiscoveryService();
    BluetoothRemoteDiscoveryService(const BluetoothRemoteDiscoveryService&) = delete;
    BluetoothRemoteDiscoveryService& operator=(const BluetoothRemoteDiscoveryService&) = delete;

    void startScanning();
    void stopScanning();
    void connect(const base::UUID& deviceID);
    void disconnect();

    // Blocks until the work posted so far has run. Not from the queue itself.
    void drain();

    // The name test: reject words first, then the positive words, then the 12-character rule.
    static bool isSiriRemote(const std::optional<std::string>& name);

    class Engine;

private:
    template <class Step>
    void post(Step step);

    platform::SerialQueue queue_;  // after the callbacks: its end runs the last work, which reads them
    std::shared_ptr<Engine> engine_;
};

}  // namespace pellucor

#pragma once

#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/SiriRemoteReportParser.h>

#include <platform/BluetoothCentral.h>

#include <map>
#include <set>
#include <string>

namespace pellucor {

// The discovery service's state and logic; lives and runs only on the service's queue.
class BluetoothRemoteDiscoveryService::Engine final : public platform::BluetoothCentralDelegate,
                                                      public std::enable_shared_from_this<Engine> {
public:
    Engine(const BluetoothRemoteDiscoveryService& owner, platform::BluetoothCentralFactory makeCentral, platform::QueueHandle queue);

    void startScanningOnBluetoothQueue();
    void stopScanningOnBluetoothQueue();
    void connectOnBluetoothQueue(const base::UUID& id);
    void disconnectOnBluetoothQueue();

    static bool isSiriRemote(const std::optional<std::string>& name);

    void centralDidUpdateState() override;
    void didDiscover(const base::UUID& peripheral, const platform::BluetoothAdvertisement& advertisement, int rssi) override;
    void didConnect(const base::UUID& peripheral) override;
    void didFailToConnect(const base::UUID& peripheral, const std::optional<std::string>& error) override;
    void didDisconnect(const base::UUID& peripheral, const std::optional<std::string>& error) override;
    void didDiscoverServices(const base::UUID& peripheral, const std::optional<std::string>& error) override;
    void didDiscoverCharacteristics(const base::UUID& peripheral, const platform::BluetoothGattService& service,
                                    const std::optional<std::string>& error) override;
    void didUpdateValue(const base::UUID& peripheral, const platform::BluetoothCharacteristic& characteristic,
                        const std::optional<std::vector<std::uint8_t>>& value, const std::optional<std::string>& error) override;

private:
    void scanIfReady();
    void noteObstacle(std::optional<keelbase::BluetoothScanObstacle> obstacle);
    void scanForRemotes();
    void storeDevice(const base::UUID& id, const std::string& name, int rssi, std::vector<std::string> serviceUUIDs);
    bool isSiriRemotePeripheral(const base::UUID& id) const;
    std::string displayName(const base::UUID& id) const;
    void configure(const base::UUID& peripheral, const platform::BluetoothCharacteristic& characteristic);
    void enableInputIfNeeded(const base::UUID& peripheral, const platform::BluetoothCharacteristic& characteristic);
    void publishSnapshot();
    void emitSnapshot();
    std::vector<keelbase::BluetoothRemoteDevice> sortedDevicesForPublication() const;

    const BluetoothRemoteDiscoveryService& owner_;
    const platform::BluetoothCentralFactory makeCentral_;
    const platform::QueueHandle queue_;
    std::unique_ptr<platform::BluetoothCentral> central_;
    std::set<base::UUID> peripherals_;
    std::map<base::UUID, keelbase::BluetoothRemoteDevice> devices_;
    std::optional<base::UUID> connectedDeviceID_;
    std::string status_ = "Idle";
    bool isScanning_ = false;
    std::optional<keelbase::BluetoothScanObstacle> obstacle_;
    SiriRemoteReportParser reportParser_;
    std::set<std::uint64_t> transportCharacteristicIDs_;
    std::set<std::uint64_t> inputEnableCharacteristicIDs_;
    bool hasPendingSnapshot_ = false;
    std::string lastPublishedStatus_;
    bool lastPublishedIsScanning_ = false;
    std::optional<base::UUID> lastPublishedConnectedDeviceID_;
    std::optional<keelbase::BluetoothScanObstacle> lastPublishedObstacle_;
};

}  // namespace pellucor

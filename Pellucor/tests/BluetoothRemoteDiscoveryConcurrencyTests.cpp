/*
 * Calls the discovery service's public methods from three threads while a connected simulated
 * remote sends 500 numbered values, and checks that each value arrives once and in order. The
 * setup connects the remote first, so the values have a receiver before the threads start. The
 * results are read only after the threads have joined and the service's queue is drained.
 */
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/SiriRemoteBluetoothUUIDs.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/SimulatedBluetooth.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <thread>

namespace pellucor {
namespace {

using platform::testing::SimulatedBluetooth;
namespace Property = platform::BluetoothCharacteristicProperty;

TEST(BluetoothRemoteDiscoveryConcurrencyTest, PublicCallsFromManyThreadsLeaveTheValueStreamWhole) {
    platform::testing::ensureApplication();
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared(scheduler);
    const base::UUID remoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEEFF");
    // Never added to the simulation, so connecting to it finds no device and leaves the remote's
    // connection alone.
    const base::UUID unknownID = *base::UUID::fromString("00000000-0000-0000-0000-000000000001");
    constexpr std::uint64_t voiceHandle = 31;

    SimulatedBluetooth bluetooth;
    SimulatedBluetooth::Peripheral remote{remoteID, std::string("Siri Remote")};
    remote.services = {{3, std::string(SiriRemoteBluetoothUUIDs::customVoiceService),
                        {{voiceHandle, std::string(SiriRemoteBluetoothUUIDs::customVoiceNotify), Property::notify}}}};
    bluetooth.addPeripheral(remote);
    bluetooth.setRadioState(platform::BluetoothRadioState::poweredOn);

    std::vector<std::vector<std::uint8_t>> payloads;  // written on the service's queue only
    std::size_t snapshots = 0;
    // Declared after the containers its callbacks write to, so it is destroyed before them.
    BluetoothRemoteDiscoveryService service(bluetooth.factory());
    service.onRawPayload = [&](const std::vector<std::uint8_t>& payload) { payloads.push_back(payload); };
    service.onSnapshotChanged = [&](const BluetoothRemoteDiscoverySnapshot&) { ++snapshots; };
    service.startScanning();
    service.drain();
    bluetooth.waitUntilIdle();
    bluetooth.advertise(remoteID, {"Siri Remote", {}}, -40);
    service.drain();
    bluetooth.waitUntilIdle();

    constexpr int valueCount = 500;
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t)
        callers.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                if (t == 0) service.startScanning();
                if (t == 1) service.stopScanning();
                if (t == 2) service.connect(unknownID);
            }
        });
    // The number needs two bytes, as 500 does not fit in one: 499 is sent as 77 01 F3.
    for (int i = 0; i < valueCount; ++i)
        bluetooth.deliverValue(remoteID, voiceHandle, std::vector<std::uint8_t>{0x77, static_cast<std::uint8_t>(i >> 8),
                                                                               static_cast<std::uint8_t>(i)});
    // Joined before the drain, so that no further call can be queued behind it.
    for (std::thread& caller : callers) caller.join();
    service.drain();
    bluetooth.waitUntilIdle();
    // Goes past the one-second wait of delayed list publications.
    scheduler.advance(platform::Duration(2));

    // Asserted first, as the loop indexes payloads up to valueCount.
    ASSERT_EQ(payloads.size(), static_cast<std::size_t>(valueCount));
    for (int i = 0; i < valueCount; ++i)
        EXPECT_EQ(payloads[i], (std::vector<std::uint8_t>{0x77, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)}));
    EXPECT_GT(snapshots, 0u);
}

}  // namespace
}  // namespace pellucor

#pragma once

// The remote as the Bluetooth simulation plays it: the battery, HID and voice services with the
// handles the tests deliver values on, and a battery at 100 % (0x64).
#include <pellucor/SiriRemoteBluetoothUUIDs.h>

#include <platform/testing/SimulatedBluetooth.h>

#include <cstdint>
#include <string>

namespace pellucor_test {

inline constexpr std::uint64_t batteryHandle = 11, powerHandle = 12, reportHandle = 21, voiceHandle = 31;

// The HID report's write bits are the test's to choose.
inline platform::testing::SimulatedBluetooth::Peripheral remotePeripheral(
    base::UUID id, std::string name, std::uint8_t reportWriteBits = platform::BluetoothCharacteristicProperty::write) {
    namespace Property = platform::BluetoothCharacteristicProperty;
    namespace UUIDs = pellucor::SiriRemoteBluetoothUUIDs;
    platform::testing::SimulatedBluetooth::Peripheral peripheral{id, std::move(name)};
    peripheral.services = {
        {1, std::string(UUIDs::batteryService),
         {{batteryHandle, std::string(UUIDs::batteryLevel), Property::read | Property::notify},
          {powerHandle, std::string(UUIDs::powerState), Property::indicate}}},
        {2, std::string(UUIDs::hidService),
         {{reportHandle, std::string(UUIDs::hidReport), static_cast<std::uint8_t>(Property::read | Property::notify | reportWriteBits)}}},
        {3, std::string(UUIDs::customVoiceService), {{voiceHandle, std::string(UUIDs::customVoiceNotify), Property::notify}}},
        {4, "180A", {{41, "2A29", Property::read}}},
    };
    peripheral.values = {{batteryHandle, {0x64}}, {reportHandle, {}}};
    return peripheral;
}

}  // namespace pellucor_test

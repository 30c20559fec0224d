#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pellucor {

// One HID interface of a connected remote, as the HID listener summarises it.
struct ConnectedRemoteHIDDevice {
    static constexpr std::int64_t appleVendorID = 76;  // 0x004C
    // The remote models' product ids, in the order they were learnt.
    static constexpr std::array<std::int64_t, 10> knownSiriRemoteProductIDs = {
        0x0221, 0x0255, 0x0266, 0x0267, 0x0269, 0x0C4E, 0x0C4F, 0x030D, 0x030E, 0x0315};
    static constexpr std::int64_t deviceManagementUsagePage = 0xFF00;
    static constexpr std::int64_t deviceManagementUsage = 0x0B;

    static bool isKnownSiriRemoteProductID(std::int64_t productID);

    // The registry id in decimal, or "name-location-usagePage-usage" when there is none.
    std::string id;
    std::string name;
    std::string transport;  // "Unknown" when the device names none
    std::int64_t vendorID = 0;
    std::int64_t productID = 0;
    std::int64_t usagePage = 0;
    std::int64_t usage = 0;

    // The remote's vendor-defined management interface.
    bool isDeviceManagementInterface() const;

    friend bool operator==(const ConnectedRemoteHIDDevice&, const ConnectedRemoteHIDDevice&) = default;
};

}  // namespace pellucor

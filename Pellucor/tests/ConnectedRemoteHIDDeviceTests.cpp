#include <pellucor/ConnectedRemoteHIDDevice.h>

#include <gtest/gtest.h>

namespace pellucor {
namespace {

TEST(ConnectedRemoteHIDDeviceTest, DeviceManagementInterfaceNeedsVendorProductAndUsage) {
    struct Case {
        std::int64_t vendor, product, usagePage, usage;
        bool expected;
    };
    const Case cases[] = {
        {76, 0x0315, 0xFF00, 0x0B, true},  {76, 0x0221, 0xFF00, 0x0B, true}, {76, 0x0316, 0xFF00, 0x0B, false},
        {75, 0x0315, 0xFF00, 0x0B, false}, {76, 0x0315, 0x0001, 0x0B, false}, {76, 0x0315, 0xFF00, 0x06, false},
    };
    for (const Case& c : cases) {
        ConnectedRemoteHIDDevice device{"1", "Siri Remote", "Bluetooth", c.vendor, c.product, c.usagePage, c.usage};
        EXPECT_EQ(device.isDeviceManagementInterface(), c.expected) << c.vendor << " " << c.product << " " << c.usagePage;
    }
}

}  // namespace
}  // namespace pellucor

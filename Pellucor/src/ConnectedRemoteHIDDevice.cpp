#include <pellucor/ConnectedRemoteHIDDevice.h>

#include <algorithm>

namespace pellucor {

bool ConnectedRemoteHIDDevice::isKnownSiriRemoteProductID(std::int64_t productID) {
    return std::ranges::find(knownSiriRemoteProductIDs, productID) != knownSiriRemoteProductIDs.end();
}

bool ConnectedRemoteHIDDevice::isDeviceManagementInterface() const {
    return vendorID == appleVendorID && isKnownSiriRemoteProductID(productID) && usagePage == deviceManagementUsagePage &&
           usage == deviceManagementUsage;
}

}  // namespace pellucor

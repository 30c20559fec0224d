#pragma once

#include <pellucor/ConnectedRemoteHIDDevice.h>

#include <string>
#include <vector>

namespace pellucor {

// The HID listener's state for display; devices sorted by name, then id.
struct ConnectedRemoteHIDSnapshot {
    std::string status;
    bool isListening = false;
    std::vector<ConnectedRemoteHIDDevice> devices;

    friend bool operator==(const ConnectedRemoteHIDSnapshot&, const ConnectedRemoteHIDSnapshot&) = default;
};

}  // namespace pellucor

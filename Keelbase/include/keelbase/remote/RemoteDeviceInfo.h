#pragma once

#include <optional>
#include <string>

namespace keelbase {

// The connected remote as the setup assistant and the status displays show it.
struct RemoteDeviceInfo {
    std::string name;
    std::optional<int> batteryLevel;  // absent until the remote reports one

    friend bool operator==(const RemoteDeviceInfo&, const RemoteDeviceInfo&) = default;
};

}  // namespace keelbase

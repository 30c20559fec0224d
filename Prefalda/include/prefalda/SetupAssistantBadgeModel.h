#pragma once

#include <keelbase/remote/RemoteDeviceInfo.h>

#include <optional>

namespace platform::ui {
class Notifier;
}

namespace prefalda {

// The three facts that decide whether setup is complete. A plain interface: the one dashboard
// model implements it beside many others. A conformer calls changes().notify() after a change of
// connectedDevice; the other two are worked out afresh at every read and announce nothing.
class SetupAssistantBadgeModel {
public:
    virtual ~SetupAssistantBadgeModel() = default;

    virtual std::optional<keelbase::RemoteDeviceInfo> connectedDevice() const = 0;
    virtual bool isBluetoothProfileInstalled() const = 0;
    virtual bool isAudioDriverInstalled() const = 0;

    virtual platform::ui::Notifier& changes() = 0;
};

}  // namespace prefalda

#pragma once

#include <platform/SyntheticInput.h>

#include "linux/wayland/PortalRemoteDesktop.h"

#include <memory>

namespace platform::linux_backend {

// The program's one desktop-portal session and the input that goes through it while it is open,
// and through XTest while the user has not allowed it yet or once it was refused or ended (X11
// programs still get the remote's input then; the end is announced once). Made on the first
// call, which comes on the Qt main thread, and kept until the program ends, since the portal
// may ask the user again for every new session; the session ends with the program's connection.
struct PortalInput {
    std::shared_ptr<PortalRemoteDesktop> session;
    std::shared_ptr<SyntheticInput> input;
};
const PortalInput& sharedPortalInput();

}  // namespace platform::linux_backend

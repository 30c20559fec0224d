#pragma once

#include <platform/SyntheticInput.h>

#include "linux/wayland/RemoteDesktopSession.h"

#include <memory>

namespace platform::linux_backend {

// Synthetic input through `session`: keys by evdev code, a text by the keys that type it in the
// layout of $DISPLAY, the pointer where this object last put it.
std::shared_ptr<SyntheticInput> makeRemoteDesktopSyntheticInput(std::shared_ptr<RemoteDesktopSession> session);

// Says once per program that native Wayland programs cannot get the remote's input.
void announceWaylandDeliveryUnavailable();

}  // namespace platform::linux_backend

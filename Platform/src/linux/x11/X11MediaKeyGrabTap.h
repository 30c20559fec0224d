#pragma once

#include <platform/EventTap.h>

#include <memory>

namespace platform::linux_backend {

// The active system-defined tap of systemEventTapFactory(): passive key grabs of the volume and
// mute keys on the root of the display of $DISPLAY, on a connection of its own read on the main
// thread. Null without a display.
std::unique_ptr<EventTap> makeX11MediaKeyGrabTap(EventTap::Callback callback);

}  // namespace platform::linux_backend

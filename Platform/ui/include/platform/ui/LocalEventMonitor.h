#pragma once

#include <platform/EventTap.h>

#include <cstdint>
#include <functional>

namespace platform::ui {

// Sees the application's own key events before its widgets do: key presses as key-downs, and
// presses and releases of modifier keys as flags changes (TapEvent types and codes). A handler
// that answers true swallows the event. Main thread.
namespace LocalEventMonitor {

using Handler = std::function<bool(const TapEvent& event)>;
using Token = std::uint64_t;

// `eventMask` holds EventTap::maskBit of the types the handler wants. Installs the application's
// event filter when an application object exists.
Token add(std::uint64_t eventMask, Handler handler);
void remove(Token token);
// Offers an event to the handlers in the order they were added, until one swallows it; what the
// application's filter calls for every key event.
bool dispatch(const TapEvent& event);
std::size_t handlerCount();

}  // namespace LocalEventMonitor

}  // namespace platform::ui

#pragma once

#include <string>

namespace platform::testing {

// A private session bus (dbus-run-session) for the rest of the test process, which starts the
// accessibility bus (at-spi-bus-launcher) on first demand. libatspi connects once per process,
// so the bus outlives every test; DBUS_SESSION_BUS_ADDRESS points at it from the first call on.
// Throws std::runtime_error when it cannot start.
const std::string& privateAccessibilityBus();

}  // namespace platform::testing

#pragma once

#include <platform/testing/Testing.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform::testing {

// A private session bus (dbus-daemon) for the tests of what the program says on the session bus.
// DBUS_SESSION_BUS_ADDRESS points at it for its lifetime, so make it before the process's first
// session-bus use: Qt and GLib keep the first bus they reach. One daemon serves every
// PrivateSessionBus of the process, started with the first and ended with the process, so that
// the tests of one executable can run one after the other; destruction ends the services the bus
// started on demand. Throws std::runtime_error when the daemon cannot start.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }

private:
    std::string address_;
    std::int32_t busPID_ = 0;
    std::optional<ScopedEnvironment> variable_;
};

}  // namespace platform::testing

#pragma once

#include <platform/testing/Testing.h>

#include <memory>
#include <optional>
#include <string>

class QProcess;

namespace platform::testing {

// A private session bus (dbus-daemon) for the tests of what the program says on the session bus.
// DBUS_SESSION_BUS_ADDRESS points at it for its lifetime, so make it before the process's first
// session-bus use: Qt keeps the first bus it reaches. Throws std::runtime_error when the daemon
// cannot start. Destruction stops the daemon.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }

private:
    std::unique_ptr<QProcess> daemon_;
    std::string address_;
    std::optional<ScopedEnvironment> variable_;
};

}  // namespace platform::testing

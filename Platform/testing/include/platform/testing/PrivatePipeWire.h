#pragma once

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/Testing.h>

#include <memory>
#include <optional>

class QProcess;

namespace platform::testing {

// A private PipeWire daemon with its session manager (wireplumber) and its PulseAudio service
// (pipewire-pulse), on a private session bus. Make it inside a ScopedHome: the daemons' sockets
// live in its XDG_RUNTIME_DIR, so pw-cli, pw-record and pactl run by the test reach them, and
// they read drop-ins from its XDG_CONFIG_HOME (put them there first). It points PULSE_SERVER
// and DBUS_SESSION_BUS_ADDRESS at its own sockets for its lifetime. Throws std::runtime_error
// when a daemon cannot start.
class PrivatePipeWire {
public:
    PrivatePipeWire();
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    // True while every daemon still runs.
    bool isRunning() const;

private:
    void start(QProcess& daemon, const char* program);

    PrivateSessionBus bus_;
    std::unique_ptr<QProcess> pipeWire_, sessionManager_, pulseService_;
    std::optional<ScopedEnvironment> pulseServer_;
};

}  // namespace platform::testing

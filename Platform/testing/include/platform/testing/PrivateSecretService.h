#pragma once

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/Testing.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace platform::testing {

// A private session bus (PrivateSessionBus) with an unlocked keyring daemon (gnome-keyring-daemon,
// secrets only) on it, for tests of the Secret Service keychain. Make it inside a ScopedHome,
// before the first keychain call: it points DBUS_SESSION_BUS_ADDRESS at the private bus for its
// lifetime. Throws std::runtime_error when a peer cannot start. Destruction drops the keychain's
// connection and stops both daemons.
class PrivateSecretService {
public:
    // `Bus::current` puts the keyring on the session bus DBUS_SESSION_BUS_ADDRESS already names
    // (a desktop's, whose programs look for it there) instead of a private one.
    enum class Bus { own, current };

    explicit PrivateSecretService(Bus bus = Bus::own);
    ~PrivateSecretService();
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

private:
    std::optional<PrivateSessionBus> bus_;
    std::unique_ptr<QProcess> keyring_;
};

// secret-tool, the Secret Service's own client, run with `arguments` against the keyring on the
// bus DBUS_SESSION_BUS_ADDRESS names, `input` on its standard input: its exit status and standard
// output. Throws std::runtime_error when it cannot start.
CommandResult secretTool(const std::vector<std::string>& arguments, const std::string& input = {});

}  // namespace platform::testing

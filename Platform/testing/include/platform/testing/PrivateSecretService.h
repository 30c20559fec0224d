#pragma once

#include <platform/testing/PrivateSessionBus.h>

#include <memory>
#include <string>

class QProcess;

namespace platform::testing {

// A private session bus (PrivateSessionBus) with an unlocked keyring daemon (gnome-keyring-daemon,
// secrets only) on it, for tests of the Secret Service keychain. Make it inside a ScopedHome,
// before the first keychain call: it points DBUS_SESSION_BUS_ADDRESS at the private bus for its
// lifetime. Throws std::runtime_error when a peer cannot start. Destruction drops the keychain's
// connection and stops both daemons.
class PrivateSecretService {
public:
    PrivateSecretService();
    ~PrivateSecretService();
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

    const std::string& busAddress() const { return bus_.address(); }

private:
    PrivateSessionBus bus_;
    std::unique_ptr<QProcess> keyring_;
};

}  // namespace platform::testing

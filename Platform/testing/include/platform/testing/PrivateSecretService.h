#pragma once

#include <platform/testing/Testing.h>

#include <memory>
#include <optional>
#include <string>

class QProcess;

namespace platform::testing {

// A private session bus (dbus-daemon) with an unlocked keyring daemon (gnome-keyring-daemon,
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

    const std::string& busAddress() const { return busAddress_; }

private:
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> keyring_;
    std::string busAddress_;
    std::optional<ScopedEnvironment> busVariable_;
};

}  // namespace platform::testing

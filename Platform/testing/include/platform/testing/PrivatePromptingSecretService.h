#pragma once

#include <memory>

namespace platform::testing {

class SessionBusMock;

// A Secret Service without a keyring yet (the template dbusmock/prompting_secret_service.py) on
// the session bus that DBUS_SESSION_BUS_ADDRESS names when it is made (a PrivateSessionBus's), for
// its lifetime: the first item stored creates the default keyring through a prompt that waits
// until answerPrompts(). Throws std::runtime_error when it does not take its name. Destruction
// drops the keychain's connection and stops the service.
class PrivatePromptingSecretService {
public:
    PrivatePromptingSecretService();
    ~PrivatePromptingSecretService();
    PrivatePromptingSecretService(const PrivatePromptingSecretService&) = delete;
    PrivatePromptingSecretService& operator=(const PrivatePromptingSecretService&) = delete;

    // The prompts shown and not answered yet.
    unsigned pendingPrompts() const;
    // Answers every prompt shown, as the person who dismissed it (or chose a password) would.
    void answerPrompts(bool dismissed) const;
    // Makes the default keyring, locked, holding the keychain item of `service` and `account`:
    // reading it then takes a prompt to unlock the keyring.
    void addLockedItem(const std::string& service, const std::string& account, const std::string& secret) const;

private:
    std::unique_ptr<SessionBusMock> mock_;
};

}  // namespace platform::testing

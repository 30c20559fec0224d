#pragma once

#include <base/Base64.h>
#include <base/Error.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A failure of the keychain. Most carry the service's status code and text; two the person
// caused, and each has its own kind and words, so every page tells them the same way: the
// keyring's prompt dismissed (nothing was made or stored), and a keyring left locked (its
// unlock refused or dismissed).
class KeychainError : public base::Error {
public:
    enum class Kind { failed, dismissed, locked };
    static constexpr std::int32_t dismissedStatus = -128;
    static constexpr std::int32_t lockedStatus = -25308;

    KeychainError(std::int32_t status, const std::string& message);
    static KeychainError dismissed();
    static KeychainError locked();

    Kind kind() const noexcept { return kind_; }
    std::int32_t status() const noexcept { return static_cast<std::int32_t>(code()); }

private:
    KeychainError(Kind kind, std::int32_t status, const std::string& message);
    Kind kind_ = Kind::failed;
};

// Generic passwords of the user, keyed by service and account. Secrets are bytes; they never
// leave the keychain in the clear. Operations are synchronous and safe from any thread.
class Keychain {
public:
    virtual ~Keychain() = default;

    // None when no item exists.
    virtual std::optional<base::Bytes> read(std::string_view service, std::string_view account) const = 0;
    // Creates the item or replaces its secret.
    virtual void write(std::string_view service, std::string_view account, const base::Bytes& secret) const = 0;
    // Removing an item that does not exist is no failure.
    virtual void remove(std::string_view service, std::string_view account) const = 0;

    // The user's Secret Service keyring unless a test installed another.
    static const Keychain& current();
    static void setCurrent(std::shared_ptr<const Keychain> keychain);  // null: back to the Secret Service
};

}  // namespace platform

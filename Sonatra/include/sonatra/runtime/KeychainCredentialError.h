#pragma once

#include <base/Error.h>

#include <cstdint>
#include <string>

namespace sonatra {

// A failure of the keychain credential store: the keychain's status code, or data that is not
// a byte buffer.
class KeychainCredentialError : public base::Error {
public:
    enum class Kind { securityStatus, invalidData };

    static KeychainCredentialError securityStatus(std::int32_t status, const std::string& message);
    // A status the person caused (the keyring's prompt dismissed, the keyring left locked), whose
    // text already says so in their words.
    static KeychainCredentialError declined(std::int32_t status, const std::string& message);
    static KeychainCredentialError invalidData();

    Kind kind() const noexcept { return kind_; }
    std::int32_t status() const noexcept { return status_; }

    friend bool operator==(const KeychainCredentialError& a, const KeychainCredentialError& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::securityStatus || a.status_ == b.status_);
    }

private:
    KeychainCredentialError(Kind kind, std::int32_t status, const std::string& message);
    Kind kind_;
    std::int32_t status_;
};

}  // namespace sonatra

#include <sonatra/runtime/KeychainCredentialError.h>

namespace sonatra {

KeychainCredentialError::KeychainCredentialError(Kind kind, std::int32_t status, const std::string& message)
    : base::Error("KeychainCredentialError", status, message), kind_(kind), status_(status) {}

KeychainCredentialError KeychainCredentialError::securityStatus(std::int32_t status, const std::string& message) {
    return {Kind::securityStatus, status, "The keychain failed with status " + std::to_string(status) + ": " + message};
}

KeychainCredentialError KeychainCredentialError::declined(std::int32_t status, const std::string& message) {
    return {Kind::securityStatus, status, message};
}

KeychainCredentialError KeychainCredentialError::invalidData() {
    return {Kind::invalidData, 0, "The keychain item does not hold data."};
}

}  // namespace sonatra

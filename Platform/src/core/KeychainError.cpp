/*
 * Builds keychain errors whose kind separates a dismissed prompt and a locked keyring from other
 * failures.
 */
#include <platform/Keychain.h>

#include <base/Localizer.h>

namespace platform {

// Errors made from a bare status are of kind failed; dismissed() and locked() set their own kind,
// status and localized message.
KeychainError::KeychainError(std::int32_t status, const std::string& message) : KeychainError(Kind::failed, status, message) {}

KeychainError::KeychainError(Kind kind, std::int32_t status, const std::string& message)
    : base::Error("Keychain", status, message), kind_(kind) {}

KeychainError KeychainError::dismissed() {
    return {Kind::dismissed, dismissedStatus, base::Localizer::string("Platform", "Platform.KeyringPromptDismissed")};
}

KeychainError KeychainError::locked() { return {Kind::locked, lockedStatus, base::Localizer::string("Platform", "Platform.KeyringLocked")}; }

}  // namespace platform

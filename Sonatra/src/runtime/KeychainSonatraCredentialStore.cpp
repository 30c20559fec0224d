#include <sonatra/runtime/KeychainSonatraCredentialStore.h>

#include <sonatra/runtime/KeychainCredentialError.h>

#include <platform/Keychain.h>

#include <base/Utf8.h>

namespace sonatra {
namespace {

template <class Operation>
auto translatingFailures(Operation operation) {
    try {
        return operation();
    } catch (const platform::KeychainError& error) {
        if (error.kind() != platform::KeychainError::Kind::failed) throw KeychainCredentialError::declined(error.status(), error.message());
        throw KeychainCredentialError::securityStatus(error.status(), error.message());
    }
}

}  // namespace

std::optional<std::string> KeychainSonatraCredentialStore::readCredential(std::string_view reference) const {
    auto bytes = translatingFailures([&] { return platform::Keychain::current().read(service_, reference); });
    if (!bytes) return std::nullopt;
    return base::utf8Text(*bytes);
}

void KeychainSonatraCredentialStore::writeCredential(std::string_view secret, std::string_view reference) const {
    translatingFailures([&] { platform::Keychain::current().write(service_, reference, base::Bytes(secret.begin(), secret.end())); });
}

void KeychainSonatraCredentialStore::deleteCredential(std::string_view reference) const {
    translatingFailures([&] { platform::Keychain::current().remove(service_, reference); });
}

}  // namespace sonatra

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonatra {

// The one way any part of the system reads or writes a secret (an API key, a secret header
// value). Settings hold only the reference; the secret lives behind it. Synchronous.
class SonatraCredentialStore {
public:
    virtual ~SonatraCredentialStore() = default;

    // None when nothing is stored under the reference.
    virtual std::optional<std::string> readCredential(std::string_view reference) const = 0;
    // Creates or replaces the secret.
    virtual void writeCredential(std::string_view secret, std::string_view reference) const = 0;
    // Deleting a missing secret is no failure.
    virtual void deleteCredential(std::string_view reference) const = 0;
};

}  // namespace sonatra

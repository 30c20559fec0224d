#pragma once

#include <sonatra/runtime/SonatraCredentialStore.h>

#include <string>

namespace sonatra {

// Secrets as keychain generic passwords: the item's service is `service`, its account the
// reference, its data the secret's UTF-8 bytes (data that is not UTF-8 reads as absent). Keeps
// no state of its own; safe from any thread. Fails with KeychainCredentialError.
class KeychainSonatraCredentialStore final : public SonatraCredentialStore {
public:
    explicit KeychainSonatraCredentialStore(std::string service) : service_(std::move(service)) {}

    const std::string& service() const { return service_; }

    std::optional<std::string> readCredential(std::string_view reference) const override;
    void writeCredential(std::string_view secret, std::string_view reference) const override;
    void deleteCredential(std::string_view reference) const override;

private:
    std::string service_;
};

}  // namespace sonatra

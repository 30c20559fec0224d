#include <mirelunefeature/bridge/ProviderCredentials.h>

#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/SonatraCredentialStore.h>

#include <base/Text.h>

namespace mirelunefeature::bridge {

std::optional<std::string> legacyTranscriptionProviderCredentialReference(std::string_view providerID, std::string_view suffix) {
    if (suffix == apiKeySuffix) return std::nullopt;
    return sonatra::AIProviderRequestBuilder::credentialReference(std::string(providerID) + "." + std::string(suffix), apiKeySuffix);
}

std::vector<std::string> transcriptionProviderCredentialReferences(std::string_view providerID, std::string_view suffix) {
    std::vector<std::string> references{sonatra::AIProviderRequestBuilder::credentialReference(providerID, suffix)};
    if (auto legacy = legacyTranscriptionProviderCredentialReference(providerID, suffix)) references.push_back(std::move(*legacy));
    return references;
}

std::string customHeaderSecretReference(std::string_view configurationID, std::string_view headerID) {
    return sonatra::AIProviderRequestBuilder::credentialReference(configurationID, "custom-header." + std::string(headerID));
}

bool storeTrimmedCredential(const sonatra::SonatraCredentialStore& store, std::string_view value, const std::string& reference) {
    const std::string trimmed = base::trimmed(value);
    if (trimmed.empty()) {
        store.deleteCredential(reference);
        return false;
    }
    store.writeCredential(trimmed, reference);
    return true;
}

std::optional<std::string> readCredentialQuietly(const sonatra::SonatraCredentialStore& store, const std::string& reference) {
    try {
        return store.readCredential(reference);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace mirelunefeature::bridge

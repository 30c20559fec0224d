/*
 * Works out the references under which provider credentials are kept, and stores or removes a
 * single credential. Names come from AIProviderRequestBuilder::credentialReference, and the two
 * request functions gather all that one provider's request may need. Transcription providers can
 * have an older reference beside the current one, so their lists carry both.
 */
#include <mirelunefeature/settings/ProviderCredentials.h>

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/providers/AIProviderConfiguration.h>
#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/SonatraCredentialStore.h>

#include <base/Text.h>

namespace mirelunefeature::bridge {

// The older form puts the suffix into the provider part: for provider "acme" and suffix "region"
// it is built from "acme.region" and apiKeySuffix, where the current form uses "acme" and
// "region". The API key itself has no older form.
std::optional<std::string> legacyTranscriptionProviderCredentialReference(std::string_view providerID, std::string_view suffix) {
    if (suffix == apiKeySuffix) return std::nullopt;
    return sonatra::AIProviderRequestBuilder::credentialReference(std::string(providerID) + "." + std::string(suffix), apiKeySuffix);
}

std::vector<std::string> transcriptionProviderCredentialReferences(std::string_view providerID, std::string_view suffix) {
    // The current reference comes first and the older one, if there is one, second.
    std::vector<std::string> references{sonatra::AIProviderRequestBuilder::credentialReference(providerID, suffix)};
    if (auto legacy = legacyTranscriptionProviderCredentialReference(providerID, suffix)) references.push_back(std::move(*legacy));
    return references;
}

std::string customHeaderSecretReference(std::string_view configurationID, std::string_view headerID) {
    return sonatra::AIProviderRequestBuilder::credentialReference(configurationID, "custom-header." + std::string(headerID));
}

std::vector<std::string> transcriptionProviderRequestReferences(const keelbase::TranscriptionProviderDescriptor& descriptor) {
    std::vector<std::string> references = transcriptionProviderCredentialReferences(descriptor.id, apiKeySuffix);
    // The API key is listed for each provider, the fields only for cloud ones. Two fields with
    // suffixes other than apiKeySuffix add four references to the key's one, five in all.
    if (const auto* cloud = descriptor.backend.cloudProvider())
        for (const auto& field : cloud->credentialFields)
            for (std::string& reference : transcriptionProviderCredentialReferences(descriptor.id, field.id)) references.push_back(std::move(reference));
    return references;
}

std::vector<std::string> aiProviderRequestReferences(const keelbase::AIProviderConfiguration& configuration) {
    std::vector<std::string> references{sonatra::AIProviderRequestBuilder::credentialReference(configuration.id, apiKeySuffix)};
    for (const keelbase::AIProviderCustomHeader& header : configuration.customHeaders)
        if (header.isSecret && header.valueKeychainReference) references.push_back(*header.valueKeychainReference);
    return references;
}

// Answers whether a credential is stored afterwards. " key " is stored as "key", while a value of
// blanks only deletes what was there and gives false.
bool storeTrimmedCredential(const sonatra::SonatraCredentialStore& store, std::string_view value, const std::string& reference) {
    const std::string trimmed = base::trimmed(value);
    if (trimmed.empty()) {
        store.deleteCredential(reference);
        return false;
    }
    store.writeCredential(trimmed, reference);
    return true;
}

}  // namespace mirelunefeature::bridge

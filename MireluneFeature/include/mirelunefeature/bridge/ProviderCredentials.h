#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {
class SonatraCredentialStore;
}

namespace mirelunefeature::bridge {

// The key of a provider's API key; any other suffix names one of its credential fields.
inline constexpr std::string_view apiKeySuffix = "api-key";

// The older reference of a speech provider's field credential ("provider.<id>.<suffix>.api-key");
// none for the API key, which never had another.
std::optional<std::string> legacyTranscriptionProviderCredentialReference(std::string_view providerID, std::string_view suffix);
// The references to read, in order: the current one, then the older one when there is one.
std::vector<std::string> transcriptionProviderCredentialReferences(std::string_view providerID, std::string_view suffix);
// The reference of an AI configuration's custom header secret.
std::string customHeaderSecretReference(std::string_view configurationID, std::string_view headerID);

// Writes the trimmed value under `reference`, or deletes the item when nothing is left of it.
// Store errors pass to the caller. Answers whether a value was written.
bool storeTrimmedCredential(const sonatra::SonatraCredentialStore& store, std::string_view value, const std::string& reference);
// The stored value, none on a missing item or a read error.
std::optional<std::string> readCredentialQuietly(const sonatra::SonatraCredentialStore& store, const std::string& reference);

}  // namespace mirelunefeature::bridge

#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {
struct AIProviderConfiguration;
struct TranscriptionProviderDescriptor;
}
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

// What a speech provider's requests read: its API key and each of its credential fields, under
// every reference a value may be found.
std::vector<std::string> transcriptionProviderRequestReferences(const keelbase::TranscriptionProviderDescriptor& descriptor);
// What a language-model configuration's requests read: its API key and its secret headers' values.
std::vector<std::string> aiProviderRequestReferences(const keelbase::AIProviderConfiguration& configuration);
// Reads the references afresh off the main thread for one request, and answers a store holding
// what was found; a keychain failure is thrown.
using RequestCredentialsReader = std::function<QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>>(std::vector<std::string>)>;

// Writes the trimmed value under `reference`, or deletes the item when nothing is left of it.
// Store errors pass to the caller. Answers whether a value was written.
bool storeTrimmedCredential(const sonatra::SonatraCredentialStore& store, std::string_view value, const std::string& reference);

}  // namespace mirelunefeature::bridge

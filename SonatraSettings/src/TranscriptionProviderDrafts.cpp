#include <sonatrasettings/TranscriptionProviderDrafts.h>

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>

namespace sonatrasettings {

void loadStoredTranscriptionProviderDrafts(const SonatraSettingsModelProtocol& model, SonatraSettingsContainerState& state,
                                           const std::vector<keelbase::TranscriptionProviderDescriptor>& catalogue) {
    auto apiKeys = state.transcriptionProviderAPIKeys();
    auto appIDs = state.transcriptionProviderAppIDs();
    auto accessTokens = state.transcriptionProviderAccessTokens();
    const auto stored = [&](const std::string& providerID, const std::string& suffix) {
        return model.storedTranscriptionProviderCredential(providerID, suffix).value_or("");
    };
    for (const auto& provider : catalogue) {
        const auto* cloud = provider.backend.cloudProvider();
        if (!cloud) continue;
        const auto& fields = cloud->credentialFields;
        if (fields.empty()) {
            apiKeys[provider.id] = stored(provider.id, "api-key");
            continue;
        }
        appIDs[provider.id] = stored(provider.id, fields[0].id);
        if (fields.size() >= 2) accessTokens[provider.id] = stored(provider.id, fields[1].id);
    }
    state.setTranscriptionProviderAPIKeys(apiKeys);
    state.setTranscriptionProviderAppIDs(appIDs);
    state.setTranscriptionProviderAccessTokens(accessTokens);
}

}  // namespace sonatrasettings

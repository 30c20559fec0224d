/*
 * Loads the stored credentials of a catalogue's cloud providers into the three draft maps of the
 * settings state, and returns the ids of the providers whose credentials are not known.
 */
#include <sonatrasettings/TranscriptionProviderDrafts.h>

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>

namespace sonatrasettings {

// A null only means every cloud provider in the catalogue, while an empty set means none.
std::set<std::string> loadStoredTranscriptionProviderDrafts(const SonatraSettingsModelProtocol& model, SonatraSettingsContainerState& state,
                                                            const std::set<std::string>* only,
                                                            const std::vector<keelbase::TranscriptionProviderDescriptor>& catalogue) {
    auto apiKeys = state.transcriptionProviderAPIKeys();
    auto appIDs = state.transcriptionProviderAppIDs();
    auto accessTokens = state.transcriptionProviderAccessTokens();
    std::set<std::string> notKnown;
    for (const auto& provider : catalogue) {
        const auto* cloud = provider.backend.cloudProvider();
        if (!cloud || (only && !only->contains(provider.id))) continue;
        const auto& fields = cloud->credentialFields;
        // Pairs each credential's id with the map that takes its draft. No fields gives one
        // "api-key" slot into apiKeys; one field goes to appIDs; a second goes to accessTokens,
        // and later fields get no slot.
        std::vector<std::pair<std::string, std::map<std::string, std::string>*>> slots;
        if (fields.empty()) slots.emplace_back("api-key", &apiKeys);
        else slots.emplace_back(fields[0].id, &appIDs);
        if (fields.size() >= 2) slots.emplace_back(fields[1].id, &accessTokens);
        // Asked all at once, so that one keychain read answers them.
        bool known = true;
        // The call stands left of && so that it still runs for the second slot when the first was
        // not known.
        for (const auto& [suffix, drafts] : slots) known = model.transcriptionProviderCredentialState(provider.id, suffix).isKnown() && known;
        if (!known) {
            // The provider's earlier drafts stay in the maps untouched.
            notKnown.insert(provider.id);
            continue;
        }
        for (const auto& [suffix, drafts] : slots) (*drafts)[provider.id] = model.storedTranscriptionProviderCredential(provider.id, suffix).value_or("");
    }
    state.setTranscriptionProviderAPIKeys(apiKeys);
    state.setTranscriptionProviderAppIDs(appIDs);
    state.setTranscriptionProviderAccessTokens(accessTokens);
    return notKnown;
}

}  // namespace sonatrasettings

#include <mirelunefeature/settings/FullPrivacyMode.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>

#include <algorithm>

namespace mirelunefeature::bridge {

std::optional<std::string> localTranscriptionProviderReplacement(const std::string& selectedProviderID,
                                                                 const std::vector<keelbase::TranscriptionProviderDescriptor>& catalogue) {
    const auto isLocal = [](const keelbase::TranscriptionProviderDescriptor& row) { return row.backend.localModel() != nullptr; };
    const auto selected = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& row) { return row.id == selectedProviderID; });
    // An unknown id is treated like a local selection: no replacement is offered.
    if (selected == catalogue.end() || isLocal(*selected)) return std::nullopt;
    // The named row is preferred wherever it stands, provided it is local; otherwise the first
    // local row in catalogue order is taken. For a remote selection and the rows remote A, local
    // B, local "openai-whisper-base", the last one wins over B.
    auto replacement = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& row) { return isLocal(row) && row.id == "openai-whisper-base"; });
    if (replacement == catalogue.end()) replacement = std::find_if(catalogue.begin(), catalogue.end(), isLocal);
    if (replacement == catalogue.end()) return std::nullopt;
    return replacement->id;
}

std::optional<keelbase::AIModelReference> firstLocalAIModelReference(const std::vector<keelbase::AIProviderConfiguration>& configurations) {
    const std::vector<keelbase::AIProviderDescriptor> descriptors = keelbase::SonatraDefaults::aiProviderDescriptors();
    for (const keelbase::AIProviderConfiguration& configuration : configurations) {
        const auto descriptor = std::find_if(descriptors.begin(), descriptors.end(), [&](const auto& row) { return row.id == configuration.providerID; });
        // A configuration without a known descriptor or without models is skipped and the search
        // goes on. The check for no models is also what permits models.front() below.
        if (descriptor == descriptors.end() || configuration.discoveredModels.empty()) continue;
        if (mirelunestorage::AppPrivacySettings::isRemoteAIProvider(*descriptor, configuration)) continue;
        const auto& models = configuration.discoveredModels;
        if (configuration.selectedModelID) {
            // The selected model may be missing from the discovered ones. With "m3" selected and
            // "m1" and "m2" discovered, the answer is "m1".
            const auto selected = std::find_if(models.begin(), models.end(), [&](const auto& model) { return model.id == *configuration.selectedModelID; });
            if (selected != models.end()) return *selected;
        }
        return models.front();
    }
    return std::nullopt;
}

// A provider that cannot be resolved counts as not remote, so false does not prove that the model
// is local.
bool pointsAtRemoteAIProvider(const keelbase::AIModelReference& model, const std::vector<keelbase::AIProviderConfiguration>& configurations) {
    const auto resolved = keelbase::resolveAIProvider(configurations, model.providerID);
    return resolved && mirelunestorage::AppPrivacySettings::isRemoteAIProvider(resolved->descriptor, resolved->configuration);
}

}  // namespace mirelunefeature::bridge

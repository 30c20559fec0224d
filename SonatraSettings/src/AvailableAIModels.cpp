/*
 * Merges the models of all provider configurations into one list, where two entries are the same
 * only if both model ID and provider ID match. Order follows the configurations.
 */
#include <sonatrasettings/AvailableAIModels.h>

#include <algorithm>

namespace sonatrasettings {

std::vector<keelbase::AIModelReference> allAvailableAIModels(const keelbase::SonatraSettings& settings) {
    std::vector<keelbase::AIModelReference> models;
    const auto holds = [&](const std::string& id, const std::string& providerID) {
        return std::any_of(models.begin(), models.end(), [&](const auto& model) { return model.id == id && model.providerID == providerID; });
    };
    for (const auto& configuration : settings.aiProviderConfigurations) {
        for (const auto& model : configuration.discoveredModels) {
            if (!holds(model.id, model.providerID)) models.push_back(model);
        }
        // A selected model that was not discovered still gets an entry, built from its ID alone
        // and filed under this configuration's ID.
        const auto& selected = configuration.selectedModelID;
        if (selected && !selected->empty() && !holds(*selected, configuration.id))
            models.push_back({*selected, *selected, configuration.id, false, std::nullopt});
    }
    return models;
}

}  // namespace sonatrasettings

/*
 * Builds the entries that describe which providers have models to search, with a label and a count
 * of distinct model ids for each. Configurations that contribute nothing are dropped and the rest
 * keep their input order. A per-model key and a hash over a scope's id, label and count are
 * defined alongside.
 */
#include <scoutlane/ModelSearchProviderScope.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <base/HashFeed.h>

#include <set>

namespace scoutlane {

namespace {

// An override wins over the descriptor's name, and the raw provider id is the last resort when no
// descriptor matches.
std::string scopeLabel(const keelbase::AIProviderConfiguration& configuration,
                       const std::vector<keelbase::AIProviderDescriptor>& descriptors) {
    if (configuration.displayNameOverride) return *configuration.displayNameOverride;
    for (const auto& descriptor : descriptors) {
        if (descriptor.id == configuration.providerID) return descriptor.displayName;
    }
    return configuration.providerID;
}

}  // namespace

std::vector<ModelSearchProviderScope> ModelSearchProviderScope::scopes(
    const std::vector<keelbase::AIProviderConfiguration>& from) {
    const auto descriptors = keelbase::SonatraDefaults::aiProviderDescriptors();
    std::vector<ModelSearchProviderScope> result;
    for (const auto& configuration : from) {
        if (configuration.discoveredModels.empty()) continue;
        if (configuration.lastValidation.is<keelbase::AIProviderValidationState::NotConfigured>()) continue;
        // A set, so a repeated id counts once: ids a, b, a give a count of 2.
        std::set<std::string> ids;
        for (const auto& model : configuration.discoveredModels) ids.insert(model.id);
        if (ids.empty()) continue;
        result.push_back({configuration.id, scopeLabel(configuration, descriptors), static_cast<long long>(ids.size())});
    }
    return result;
}

std::string modelSearchPanelKey(const keelbase::AIModelReference& model) { return model.providerID + "::" + model.id; }

}  // namespace scoutlane

std::size_t std::hash<scoutlane::ModelSearchProviderScope>::operator()(
    const scoutlane::ModelSearchProviderScope& scope) const noexcept {
    return (base::HashFeed{} << scope.providerID << scope.displayName << scope.modelCount).value();
}

/*
 * Resolves references to AI providers and repairs model references whose provider is no longer
 * configured. A reference may name a configuration by its own id or by the providerID of its
 * template, and the own id takes precedence. Repair changes ownership only when a single
 * configuration fits.
 */
#include <keelbase/providers/AIProviderConfiguration.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace keelbase {

void AIProviderConfiguration::normalizeDiscoveredModelOwnership() {
    for (auto& model : discoveredModels) model.providerID = id;
}

std::optional<AIProviderConfiguration> configuration(const std::vector<AIProviderConfiguration>& configurations,
                                                     std::string_view matchingProviderReference) {
    const std::string reference = base::trimmed(matchingProviderReference);
    if (reference.empty()) return std::nullopt;
    // Two separate passes let an exact id win even when an earlier entry matches by providerID.
    for (const auto& candidate : configurations)
        if (candidate.id == reference) return candidate;
    for (const auto& candidate : configurations)
        if (candidate.providerID == reference) return candidate;
    return std::nullopt;
}

std::string templateProviderID(const std::vector<AIProviderConfiguration>& configurations, std::string_view reference) {
    if (auto found = configuration(configurations, reference)) return found->providerID;
    // An unknown reference comes back as it was given, without the trimming used for the lookup.
    return std::string(reference);
}

std::optional<AIModelReference> rebindModelOwnership(const std::vector<AIProviderConfiguration>& configurations,
                                                     const std::optional<AIModelReference>& model) {
    if (!model) return std::nullopt;
    // An owner that still exists is kept, even if it no longer lists the model.
    for (const auto& candidate : configurations)
        if (candidate.id == model->providerID) return model;

    auto ownedBy = [&](const AIProviderConfiguration& owner) {
        AIModelReference rebound = *model;
        rebound.providerID = owner.id;
        return rebound;
    };

    std::vector<const AIProviderConfiguration*> listing;
    for (const auto& candidate : configurations) {
        // The selected model counts as well as the discovered ones, and a configuration matching
        // both ways is still added once.
        bool lists = candidate.selectedModelID == model->id;
        for (const auto& discovered : candidate.discoveredModels) lists = lists || discovered.id == model->id;
        if (lists) listing.push_back(&candidate);
    }
    // With none or several listing the model the owner is ambiguous, so the old providerID is
    // tried next as a template.
    if (listing.size() == 1) return ownedBy(*listing.front());

    std::vector<const AIProviderConfiguration*> fromTemplate;
    for (const auto& candidate : configurations)
        if (candidate.providerID == model->providerID) fromTemplate.push_back(&candidate);
    if (fromTemplate.size() == 1) return ownedBy(*fromTemplate.front());

    // Still ambiguous, so the reference is returned unchanged rather than tied to a guessed owner.
    return model;
}

}  // namespace keelbase

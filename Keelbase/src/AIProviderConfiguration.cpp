/*
 * Stores and hashes provider configurations, and resolves the references that point to them. A
 * reference may name a configuration by its own id or by the template it was made from, and
 * several configurations can share one template. `configuration` does the basic lookup,
 * templateProviderID builds on it, and rebindModelOwnership applies stricter rules, because it
 * changes a model's owner only when a single candidate fits.
 */
#include <keelbase/AIProviderConfiguration.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace keelbase {

// Sets the owner to this configuration's id, not to its template's providerID, which is the form
// rebindModelOwnership accepts unchanged. Needed again after the id or the list of models changes.
void AIProviderConfiguration::normalizeDiscoveredModelOwnership() {
    for (auto& model : discoveredModels) model.providerID = id;
}

void to_json(base::Json& json, const AIProviderConfiguration& c) {
    json = base::Json::object();
    base::encodeKey(json, "id", c.id);
    base::encodeKey(json, "providerID", c.providerID);
    base::encodeKey(json, "displayNameOverride", c.displayNameOverride);
    base::encodeKey(json, "baseURL", c.baseURL);
    base::encodeKey(json, "modelsPath", c.modelsPath);
    base::encodeKey(json, "selectedModelID", c.selectedModelID);
    base::encodeKey(json, "customHeaders", c.customHeaders);
    base::encodeKey(json, "lastValidation", c.lastValidation);
    base::encodeKey(json, "discoveredModels", c.discoveredModels);
    base::encodeKey(json, "maxTokens", c.maxTokens);
}

void from_json(const base::Json& json, AIProviderConfiguration& c) {
    c.id = base::decodeKey<std::string>(json, "id");
    c.providerID = base::decodeKey<std::string>(json, "providerID");
    c.displayNameOverride = base::decodeOptionalKey<std::string>(json, "displayNameOverride");
    c.baseURL = base::decodeOptionalKey<base::URL>(json, "baseURL");
    c.modelsPath = base::decodeOptionalKey<std::string>(json, "modelsPath");
    c.selectedModelID = base::decodeOptionalKey<std::string>(json, "selectedModelID");
    // The two lists and the validation state are read as required keys, so an empty list has to be
    // stored as such and not left out.
    c.customHeaders = base::decodeKey<std::vector<AIProviderCustomHeader>>(json, "customHeaders");
    c.lastValidation = base::decodeKey<AIProviderValidationState>(json, "lastValidation");
    c.discoveredModels = base::decodeKey<std::vector<AIModelReference>>(json, "discoveredModels");
    c.maxTokens = base::decodeOptionalKey<std::int64_t>(json, "maxTokens");
}

std::optional<AIProviderConfiguration> configuration(const std::vector<AIProviderConfiguration>& configurations,
                                                     std::string_view matchingProviderReference) {
    const std::string reference = base::trimmed(matchingProviderReference);
    // Blank input stops here, so it cannot match an entry whose id or providerID is empty.
    if (reference.empty()) return std::nullopt;
    // The id pass runs over the whole list before templates are tried. Given {id "a", providerID
    // "b"} followed by {id "b", providerID "c"}, the reference "b" yields the second entry; a
    // single mixed pass would yield the first.
    for (const auto& candidate : configurations)
        if (candidate.id == reference) return candidate;
    for (const auto& candidate : configurations)
        if (candidate.providerID == reference) return candidate;
    return std::nullopt;
}

// Without a match the reference comes back as it was passed, surrounding blanks included, although
// the lookup ignores them.
std::string templateProviderID(const std::vector<AIProviderConfiguration>& configurations, std::string_view reference) {
    if (auto found = configuration(configurations, reference)) return found->providerID;
    return std::string(reference);
}

std::optional<AIModelReference> rebindModelOwnership(const std::vector<AIProviderConfiguration>& configurations,
                                                     const std::optional<AIModelReference>& model) {
    if (!model) return std::nullopt;
    // A model already owned by an existing configuration is returned as it is, even if that
    // configuration does not list it.
    for (const auto& candidate : configurations)
        if (candidate.id == model->providerID) return model;

    auto ownedBy = [&](const AIProviderConfiguration& owner) {
        AIModelReference rebound = *model;
        rebound.providerID = owner.id;
        return rebound;
    };

    // Collects pointers into `configurations`, so the list must stay unchanged during the call. A
    // configuration counts once, even when it has the model both selected and discovered.
    std::vector<const AIProviderConfiguration*> listing;
    for (const auto& candidate : configurations) {
        bool lists = candidate.selectedModelID == model->id;
        for (const auto& discovered : candidate.discoveredModels) lists = lists || discovered.id == model->id;
        if (lists) listing.push_back(&candidate);
    }
    if (listing.size() == 1) return ownedBy(*listing.front());

    // Reached with no listing configuration or with several. If c1 from template "t" and c2 from
    // "u" both list model "m" owned by "t", the listing is ambiguous, but c1 alone comes from "t"
    // and becomes the owner.
    std::vector<const AIProviderConfiguration*> fromTemplate;
    for (const auto& candidate : configurations)
        if (candidate.providerID == model->providerID) fromTemplate.push_back(&candidate);
    if (fromTemplate.size() == 1) return ownedBy(*fromTemplate.front());

    // Still ambiguous or unknown, so the old owner is kept and none is picked by list order.
    return model;
}

}  // namespace keelbase

// Includes the validation state and discovered models, so a new check or discovery can change the
// hash; do not alter a configuration while it is a key in a hashed container.
std::size_t std::hash<keelbase::AIProviderConfiguration>::operator()(const keelbase::AIProviderConfiguration& c) const noexcept {
    base::HashFeed h;
    h << c.id << c.providerID << c.displayNameOverride << c.baseURL << c.modelsPath << c.selectedModelID;
    h << c.customHeaders << c.lastValidation << c.discoveredModels << c.maxTokens;
    return h.value();
}

#pragma once

#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderCustomHeader.h>
#include <keelbase/providers/AIProviderValidationState.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/URL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {

// One provider instance as the user set it up. `providerID` is the template it was made from;
// `id` names the instance and owns the models that reference it.
struct AIProviderConfiguration {
    std::string id;
    std::string providerID;
    std::optional<std::string> displayNameOverride;
    std::optional<base::URL> baseURL;
    std::optional<std::string> modelsPath;
    std::optional<std::string> selectedModelID;
    std::vector<AIProviderCustomHeader> customHeaders;
    AIProviderValidationState lastValidation;
    std::vector<AIModelReference> discoveredModels;
    std::optional<std::int64_t> maxTokens;

    // Makes every discovered model owned by this configuration.
    void normalizeDiscoveredModelOwnership();

    friend bool operator==(const AIProviderConfiguration&, const AIProviderConfiguration&) = default;
};

// Lookups over the user's list of configurations, in stored order; all comparisons are exact.
//
// The configuration whose `id` equals the trimmed reference, else the first whose `providerID`
// does; an id match anywhere wins over an earlier template match.
std::optional<AIProviderConfiguration> configuration(const std::vector<AIProviderConfiguration>& configurations,
                                                     std::string_view matchingProviderReference);
// The template provider id the reference stands for; the reference unchanged when nothing matches.
std::string templateProviderID(const std::vector<AIProviderConfiguration>& configurations, std::string_view reference);
// The model with its owner set to an existing configuration where that can be told.
std::optional<AIModelReference> rebindModelOwnership(const std::vector<AIProviderConfiguration>& configurations,
                                                     const std::optional<AIModelReference>& model);

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIProviderConfiguration> {
    using R = keelbase::AIProviderConfiguration;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"providerID", &R::providerID},
        Field{"displayNameOverride", &R::displayNameOverride},
        Field{"baseURL", &R::baseURL},
        Field{"modelsPath", &R::modelsPath},
        Field{"selectedModelID", &R::selectedModelID},
        Field{"customHeaders", &R::customHeaders},
        Field{"lastValidation", &R::lastValidation},
        Field{"discoveredModels", &R::discoveredModels},
        Field{"maxTokens", &R::maxTokens},
    };
};

/*
 * Describes a provider template as plain data: default address and models path, authentication
 * mode, capability flags and the headers its requests need. It decides nothing itself;
 * AIProviderConfiguration records point to it by id and hold their own baseURL and modelsPath
 * beside these defaults. base::Fields pairs each member with a text name.
 */
#pragma once

#include <keelbase/providers/AIProviderAuthentication.h>
#include <keelbase/providers/AIProviderCategory.h>
#include <keelbase/providers/AIProviderHeaderTemplate.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/URL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {

// A language-model provider template: where its API lives by default, how it authenticates and
// what its requests may carry. Configurations name it by `id` as their `providerID`.
struct AIProviderDescriptor {
    std::string id;
    std::string displayName;
    // A default-constructed descriptor is local, without authentication and with every capability
    // flag off, so a template has to switch on what it supports.
    AIProviderCategory category = AIProviderCategory::local;
    std::optional<base::URL> defaultBaseURL;
    bool allowsBaseURLEditing = false;
    std::optional<std::string> defaultModelsPath;
    AIProviderAuthentication authentication = AIProviderAuthentication::none;
    bool supportsModelDiscovery = false;
    bool supportsStructuredOutput = false;
    bool supportsReasoningEffort = false;
    bool supportsNestedReasoning = false;
    std::vector<AIProviderHeaderTemplate> requiredHeaders;

    friend bool operator==(const AIProviderDescriptor&, const AIProviderDescriptor&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIProviderDescriptor> {
    using R = keelbase::AIProviderDescriptor;
    // operator== takes in a new member by itself but this list does not, so add the member here as
    // well.
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"displayName", &R::displayName},
        Field{"category", &R::category},
        Field{"defaultBaseURL", &R::defaultBaseURL},
        Field{"allowsBaseURLEditing", &R::allowsBaseURLEditing},
        Field{"defaultModelsPath", &R::defaultModelsPath},
        Field{"authentication", &R::authentication},
        Field{"supportsModelDiscovery", &R::supportsModelDiscovery},
        Field{"supportsStructuredOutput", &R::supportsStructuredOutput},
        Field{"supportsReasoningEffort", &R::supportsReasoningEffort},
        Field{"supportsNestedReasoning", &R::supportsNestedReasoning},
        Field{"requiredHeaders", &R::requiredHeaders},
    };
};

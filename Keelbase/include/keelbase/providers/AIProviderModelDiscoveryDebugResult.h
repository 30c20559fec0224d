/*
 * Bundles the models found by a discovery with the recorded HTTP exchange and an optional error
 * text, so that the request details can be shown along with an error.
 */
#pragma once

#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderDebugHTTPExchange.h>

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {

// What one model discovery read and the exchange it read it from.
struct AIProviderModelDiscoveryDebugResult {
    std::vector<AIModelReference> models;
    AIProviderDebugHTTPExchange exchange;
    // An empty models list alone does not show a failure; this text does. The type permits models
    // and an error at once.
    std::optional<std::string> errorMessage;

    friend bool operator==(const AIProviderModelDiscoveryDebugResult&, const AIProviderModelDiscoveryDebugResult&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIProviderModelDiscoveryDebugResult> {
    using R = keelbase::AIProviderModelDiscoveryDebugResult;
    static constexpr std::tuple list{
        Field{"models", &R::models},
        Field{"exchange", &R::exchange},
        Field{"errorMessage", &R::errorMessage},
    };
};

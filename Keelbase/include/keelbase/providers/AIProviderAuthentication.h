#pragma once

#include <base/RawValues.h>

namespace keelbase {

// How requests to a provider authenticate: no credential, the stored API key as a bearer token,
// the key in the Anthropic API-key header, or only the configuration's custom headers.
enum class AIProviderAuthentication { none, bearerToken, anthropicAPIKey, customHeaders };

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::AIProviderAuthentication> {
    using enum keelbase::AIProviderAuthentication;
    static constexpr base::RawCase<keelbase::AIProviderAuthentication> cases[] = {
        {none, "none"}, {bearerToken, "bearerToken"}, {anthropicAPIKey, "anthropicAPIKey"}, {customHeaders, "customHeaders"}};
};

#pragma once

#include <base/Fields.h>
#include <base/Json.h>

#include <cstddef>
#include <optional>
#include <string>

namespace keelbase {

// One recorded model-list request and its response, with secret values already masked by the
// client that recorded it.
struct AIProviderDebugHTTPExchange {
    std::string requestHeaders;
    std::optional<std::string> requestBody;
    std::optional<std::string> responseHeaders;
    std::optional<std::string> responseBody;

    friend bool operator==(const AIProviderDebugHTTPExchange&, const AIProviderDebugHTTPExchange&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::AIProviderDebugHTTPExchange> {
    using R = keelbase::AIProviderDebugHTTPExchange;
    static constexpr std::tuple list{
        Field{"requestHeaders", &R::requestHeaders},
        Field{"requestBody", &R::requestBody},
        Field{"responseHeaders", &R::responseHeaders},
        Field{"responseBody", &R::responseBody},
    };
};

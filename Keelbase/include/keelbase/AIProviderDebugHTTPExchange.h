#pragma once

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

void to_json(base::Json& json, const AIProviderDebugHTTPExchange& exchange);
void from_json(const base::Json& json, AIProviderDebugHTTPExchange& exchange);

}  // namespace keelbase

template <>
struct std::hash<keelbase::AIProviderDebugHTTPExchange> {
    std::size_t operator()(const keelbase::AIProviderDebugHTTPExchange& exchange) const noexcept;
};

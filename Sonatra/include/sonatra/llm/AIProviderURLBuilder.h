#pragma once

#include <base/URL.h>

#include <optional>
#include <string_view>

namespace sonatra {

// Endpoint URLs of language-model requests from the base URL the user typed, which may carry
// spaces, trailing slashes or the chat endpoint itself.
namespace AIProviderURLBuilder {

// The base trimmed and without trailing "/"; none when blank or not a URL.
std::optional<base::URL> normalizedBaseURL(std::string_view baseURL);
// The normalised base with the path appended; none when either is missing or blank.
std::optional<base::URL> endpoint(std::string_view baseURL, std::optional<std::string_view> path);
// The base without a chat or messages endpoint at the end of its path.
base::URL chatNormalizedBaseURL(const base::URL& baseURL);
// The chat-normalised base with the path appended; the base itself for a blank path.
base::URL chatEndpoint(const base::URL& baseURL, std::string_view path);

// The URL with each "/"-separated component of the path appended, one "/" between them.
base::URL appendingPath(base::URL url, std::string_view path);

}  // namespace AIProviderURLBuilder

}  // namespace sonatra

#pragma once

#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/URLRequest.h>

#include <base/URL.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonatra::detail {

// The key stored under "provider.<configuration>.api-key", as stored; missingCredential when
// it is absent or empty.
std::string requiredAPIKey(const SonatraCredentialStore& store, const std::string& configurationID);
// The stored text when present and not empty.
std::optional<std::string> nonEmptyCredential(const SonatraCredentialStore& store, const std::string& reference);

// Pieces split at any of `separators`, trimmed, blanks dropped.
std::vector<std::string> terms(const std::string& text, std::string_view separators);

// The shortest text that reads back to the same number; whole numbers end in ".0".
std::string temperatureText(double temperature);

// The URL with the query items appended, values percent-encoded but for RFC 3986 unreserved
// characters; none when the result is no URL.
std::optional<base::URL> withQuery(const base::URL& url, const std::vector<std::pair<std::string, std::string>>& items);

// A POST of the system's cloud requests: 60 s time-out, headers in the order given.
URLRequest postRequest(base::URL url, std::vector<HTTPHeader> headers, base::Bytes body);

}  // namespace sonatra::detail

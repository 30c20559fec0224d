#include <sonatra/transport/URLRequest.h>

#include <algorithm>
#include <cctype>

namespace sonatra {
namespace {

// Header names are ASCII tokens, so ASCII folding is the whole comparison.
bool sameHeaderName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

constexpr std::string_view credentialHeaders[] = {"Authorization", "Proxy-Authorization", "x-api-key", "xi-api-key",
                                                  "api-key", "x-goog-api-key", "Cookie"};

}  // namespace

std::optional<std::string> headerValue(const std::vector<HTTPHeader>& headers, std::string_view name) {
    auto found = std::ranges::find_if(headers, [&](const HTTPHeader& header) { return sameHeaderName(header.name, name); });
    if (found == headers.end()) return std::nullopt;
    return found->value;
}

bool URLRequest::carriesCredentials() const {
    return std::ranges::any_of(headers, [](const HTTPHeader& header) {
        return std::ranges::any_of(credentialHeaders, [&](std::string_view name) { return sameHeaderName(header.name, name); });
    });
}

void URLRequest::setValue(std::string value, std::string_view name) {
    auto found = std::ranges::find_if(headers, [&](const HTTPHeader& header) { return sameHeaderName(header.name, name); });
    if (found != headers.end())
        found->value = std::move(value);
    else
        headers.push_back({std::string(name), std::move(value)});
}

}  // namespace sonatra

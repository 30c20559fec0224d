#pragma once

#include <base/Base64.h>
#include <base/URL.h>

#include <platform/Scheduler.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

struct HTTPHeader {
    std::string name;
    std::string value;
    friend bool operator==(const HTTPHeader&, const HTTPHeader&) = default;
};

// The value of the first header called `name` (compared without regard to case).
std::optional<std::string> headerValue(const std::vector<HTTPHeader>& headers, std::string_view name);

// One HTTP request as the clients describe it. Headers keep the order in which they were set.
struct URLRequest {
    base::URL url;
    std::string httpMethod = "GET";
    std::vector<HTTPHeader> headers;
    std::optional<base::Bytes> body;
    platform::Duration timeoutInterval{60};
    // False hands a 3xx answer back as it is, for callers that decide what each hop may carry.
    bool followsRedirects = true;

    // Replaces the value of a header with the same name in any letter case, keeping its place;
    // appends a new header otherwise.
    void setValue(std::string value, std::string_view name);
    std::optional<std::string> value(std::string_view name) const { return headerValue(headers, name); }
    // Whether a header holds a credential (an authorisation or an API key), which a redirect to
    // another origin must not carry.
    bool carriesCredentials() const;

    friend bool operator==(const URLRequest&, const URLRequest&) = default;
};

}  // namespace sonatra

#pragma once

#include <sonatra/transport/URLRequest.h>

#include <base/URL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// What came back besides the body. A response without a status is not an HTTP response (a
// file: URL, for one).
struct URLResponse {
    base::URL url;
    std::optional<int> statusCode;
    std::vector<HTTPHeader> headers;
    std::optional<std::int64_t> expectedContentLength;

    bool isHTTP() const { return statusCode.has_value(); }
    bool isSuccess() const { return statusCode && *statusCode >= 200 && *statusCode <= 299; }
    std::optional<std::string> value(std::string_view name) const { return headerValue(headers, name); }
    // The first byte of a "Content-Range: bytes N-M/T" header; none without one that reads so.
    std::optional<std::int64_t> contentRangeStart() const;
    // A one-line description for traces of responses that carry no status.
    std::string description() const;

    friend bool operator==(const URLResponse&, const URLResponse&) = default;
};

}  // namespace sonatra

#pragma once

#include <sonatra/transport/URLRequest.h>
#include <sonatra/transport/URLResponse.h>

#include <sonatra/transport/TransportError.h>

#include <cstdint>
#include <optional>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace sonatra {

// The calling thread's network access manager, made on first use; every HTTP path of the library
// shares it.
QNetworkAccessManager& threadNetworkAccessManager();

// The request as Qt sends it: its headers in order, nothing cached, its time-out; a 3xx answer
// comes back as it is, for redirectedRequest.
QNetworkRequest networkRequest(const URLRequest& request);
// As networkRequest, asking for the body uncompressed (unless the request says otherwise), so
// that byte ranges count file bytes.
QNetworkRequest fileRequest(const URLRequest& request);

// The failure of a reply that got no answer; an abort is taken as the expired time-out, since
// callers that abort for cancellation report that themselves.
TransportError transportFailure(const QNetworkReply& reply);
// The request for the hop `response` redirects `request` to, its headers kept, as every client of
// the library follows redirects: hop by hop, `hop` of them so far. None when `response` is no
// redirect or names no Location. Throws TransportError for a hop not followed: to another origin
// for a request with credentials, from https to another scheme, or one too many.
std::optional<URLRequest> redirectedRequest(const URLRequest& request, const URLResponse& response, int hop);
// A redirect to `target` (host and port) that a request with credentials does not follow.
TransportError crossOriginRedirect(const std::string& target);
// A body that ended before its announced length.
TransportError incompleteTransfer(std::int64_t bytes, std::int64_t expected);
// The failure of a reply whose transfer broke after its status line: none when the body is whole.
std::optional<TransportError> brokenTransfer(const QNetworkReply& reply, std::int64_t bodyBytes);

// The reply's status (HTTP exchanges only), headers and announced length.
URLResponse urlResponse(QNetworkReply& reply, const URLRequest& request);

}  // namespace sonatra

#pragma once

#include <sonatra/transport/URLRequest.h>
#include <sonatra/transport/URLResponse.h>

#include <base/Base64.h>
#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

namespace sonatra {

struct HTTPResult {
    base::Bytes body;
    URLResponse response;
};

// The one HTTP operation of every cloud path. Statuses are not judged here: callers read them.
// A transport failure throws TransportError; a cancelled token aborts the transfer and throws
// base::CancellationError.
class SonatraHTTPClient {
public:
    virtual ~SonatraHTTPClient() = default;
    virtual QCoro::Task<HTTPResult> data(const URLRequest& request, base::CancellationToken token = {}) = 0;
};

}  // namespace sonatra

#pragma once

#include <sonatra/transport/SonatraHTTPClient.h>

namespace sonatra {

// HTTP, HTTPS and file: requests over the network access manager of the calling thread (one per
// thread, made on first use). Nothing is cached; redirects follow Qt's default policy
// unless the request asks for none. A request
// that transfers nothing for its time-out fails with a TransportError of kind timedOut.
class URLSessionSonatraHTTPClient final : public SonatraHTTPClient {
public:
    QCoro::Task<HTTPResult> data(const URLRequest& request, base::CancellationToken token = {}) override;
};

}  // namespace sonatra

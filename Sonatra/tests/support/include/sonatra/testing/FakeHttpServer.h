#pragma once

#include <sonatra/URLRequest.h>

#include <base/Base64.h>
#include <base/URL.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra::testing {

// One request as it arrived on the wire.
struct RecordedRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::vector<HTTPHeader> headers;
    base::Bytes body;

    std::optional<std::string> header(std::string_view name) const { return headerValue(headers, name); }
    std::string path() const { return target.substr(0, target.find('?')); }
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

struct FakeHttpReply {
    int status = 200;
    std::vector<HTTPHeader> headers;
    base::Bytes body;
    bool stall = false;  // read the request and never answer

    static FakeHttpReply text(int status, std::string_view body, std::string contentType = "text/plain");
    static FakeHttpReply json(int status, std::string_view body) { return text(status, body, "application/json"); }
    static FakeHttpReply bytes(int status, base::Bytes body);
    static FakeHttpReply stalled();
};

// An HTTP/1.1 server on 127.0.0.1 (a free port), served by the main thread's event loop. It
// records every request and answers from the queue of scripted replies, else from the handler,
// else with 404. Connections stay open between requests, as clients keep them alive.
class FakeHttpServer {
public:
    using Handler = std::function<FakeHttpReply(const RecordedRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // http://127.0.0.1:<port> followed by `path`.
    base::URL url(std::string_view path = "/") const;
    std::uint16_t port() const;

    void enqueue(FakeHttpReply reply);
    void setHandler(Handler handler);

    const std::vector<RecordedRequest>& requests() const;
    // Connections the client closed or aborted so far.
    std::size_t closedConnectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sonatra::testing

#pragma once

#include <sonatra/transport/URLRequest.h>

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
    // Body bytes sent with the head; the rest waits for sendHeld(). None sends the whole body.
    std::optional<std::size_t> heldAfter;
    bool withoutLength = false;  // no Content-Length: the body ends when the server closes

    static FakeHttpReply text(int status, std::string_view body, std::string contentType = "text/plain");
    static FakeHttpReply json(int status, std::string_view body) { return text(status, body, "application/json"); }
    static FakeHttpReply bytes(int status, base::Bytes body);
    static FakeHttpReply stalled();
    // `resource` as a server that honours "Range: bytes=N-" gives it: 206 from N, 416 beyond its
    // end, 200 without a range.
    static FakeHttpReply ranged(const RecordedRequest& request, const base::Bytes& resource);
    static FakeHttpReply redirect(int status, std::string location);
};

// An HTTP/1.1 server on a loopback address (a free port), served by the main thread's event loop. It
// records every request and answers from the queue of scripted replies, else from the handler,
// else with 404. Connections stay open between requests, as clients keep them alive.
class FakeHttpServer {
public:
    using Handler = std::function<FakeHttpReply(const RecordedRequest&)>;

    explicit FakeHttpServer(std::string_view host = "127.0.0.1", std::uint16_t port = 0);  // 0: a free port
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // http://<host>:<port> followed by `path`.
    base::URL url(std::string_view path = "/") const;
    std::uint16_t port() const;

    void enqueue(FakeHttpReply reply);
    void setHandler(Handler handler);

    const std::vector<RecordedRequest>& requests() const;
    // The held body of the last reply with heldAfter: the next `bytes` of it (all without a
    // count); a body without length is closed once sent whole. breakHeld() drops the connection.
    void sendHeld(std::optional<std::size_t> bytes = std::nullopt);
    void breakHeld();

    // Connections the client closed or aborted so far.
    std::size_t closedConnectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sonatra::testing

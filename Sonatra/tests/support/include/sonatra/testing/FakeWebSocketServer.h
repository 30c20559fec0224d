#pragma once

#include <sonatra/transport/URLRequest.h>

#include <base/Base64.h>
#include <base/URL.h>

#include <QSslConfiguration>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonatra::testing {

// The opening request of a websocket as it arrived.
struct WebSocketUpgrade {
    std::string path;
    std::vector<std::pair<std::string, std::string>> queryItems;  // decoded, in order
    std::vector<HTTPHeader> headers;

    std::optional<std::string> header(std::string_view name) const { return headerValue(headers, name); }
};

struct WebSocketMessage {
    bool isText = false;
    base::Bytes data;

    std::string text() const { return std::string(data.begin(), data.end()); }
};

// One accepted connection as the server sees it.
class FakeWebSocketPeer {
public:
    virtual ~FakeWebSocketPeer() = default;
    virtual const WebSocketUpgrade& upgrade() const = 0;
    virtual const std::vector<WebSocketMessage>& messages() const = 0;
    virtual void sendText(std::string_view text) = 0;
    virtual void sendBinary(const base::Bytes& data) = 0;
    // Later messages go out in frames of at most this many bytes.
    virtual void setOutgoingFrameSize(std::uint64_t bytes) = 0;
    // The server ends the connection with a close frame of this code.
    virtual void close(int code = 1000) = 0;
    virtual bool isClosed() const = 0;
    // The code of the client's close frame, once the client closed.
    virtual std::optional<int> closeCodeReceived() const = 0;
};

// A TLS websocket server on 127.0.0.1 (a free port), served by the main thread's event loop. Its
// certificate is signed by a CA that openssl makes once per test process (subject alternative
// name IP:127.0.0.1), or, for tests of refused certificates, signs itself. It records every
// upgrade (refused ones too) and every message; the protocol fakes answer through the handlers.
class FakeWebSocketServer {
public:
    enum class Certificate { signedByTestCA, selfSigned };
    // A status refuses the upgrade with that HTTP status (401 for a wrong key).
    using UpgradeCheck = std::function<std::optional<int>(const WebSocketUpgrade&)>;
    using ConnectionHandler = std::function<void(FakeWebSocketPeer&)>;
    using MessageHandler = std::function<void(FakeWebSocketPeer&, const WebSocketMessage&)>;

    explicit FakeWebSocketServer(Certificate certificate = Certificate::signedByTestCA);
    ~FakeWebSocketServer();
    FakeWebSocketServer(const FakeWebSocketServer&) = delete;
    FakeWebSocketServer& operator=(const FakeWebSocketServer&) = delete;

    // wss://127.0.0.1:<port> followed by `pathAndQuery`.
    base::URL url(std::string_view pathAndQuery = "/") const;
    // The system's configuration with the test CA added.
    static QSslConfiguration clientConfiguration();

    void setUpgradeCheck(UpgradeCheck check);
    void setConnectionHandler(ConnectionHandler handler);
    void setMessageHandler(MessageHandler handler);

    const std::vector<WebSocketUpgrade>& upgrades() const;
    std::size_t peerCount() const;
    FakeWebSocketPeer& peer(std::size_t index = 0);

    // Spins the event loop until `condition` holds; false after 10 s.
    static bool waitUntil(const std::function<bool()>& condition);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sonatra::testing

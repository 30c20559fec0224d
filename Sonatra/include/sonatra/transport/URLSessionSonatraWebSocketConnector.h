#pragma once

#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class QSslConfiguration;

namespace sonatra {

// Websockets over QWebSocket, on the calling thread. The request's headers go with the upgrade;
// a handshake that has not finished within the request's time-out fails as a TransportError of
// kind timedOut (counted on the shared scheduler). TLS errors are never ignored: a refused
// handshake, a bad certificate or a rejected key fails the first send or receive.
//
// What a service sends is bounded. A message or a frame over its limit closes the connection with
// 1009 (message too big); more unread than the inbox holds closes it with 1008 (policy
// violation), dropping what was unread. Either way every later call fails with a TransportError.
class URLSessionSonatraWebSocketConnector final : public SonatraWebSocketConnector {
public:
    // A realtime service sends JSON events of a few KiB, a final transcript with its words' timings
    // somewhat more; no service sends audio back. The limits leave a wide margin above
    // that and still keep a hostile or broken service from filling memory.
    static constexpr std::uint64_t maximumMessageSize = 16 * 1024 * 1024;
    static constexpr std::uint64_t maximumFrameSize = 4 * 1024 * 1024;
    // Messages received and not yet read: the session reads each as it comes, so the inbox holds
    // more than a few only while a reader is held up. Four messages of the largest size, and a
    // count for small ones, whose bookkeeping outweighs their bytes.
    static constexpr std::size_t maximumUnreadBytes = 4 * maximumMessageSize;
    static constexpr std::size_t maximumUnreadMessages = 16384;

    // The system's TLS configuration.
    URLSessionSonatraWebSocketConnector();
    explicit URLSessionSonatraWebSocketConnector(const QSslConfiguration& sslConfiguration);
    ~URLSessionSonatraWebSocketConnector() override;

    QCoro::Task<std::shared_ptr<SonatraWebSocketConnection>> connect(URLRequest request) override;

private:
    std::unique_ptr<QSslConfiguration> sslConfiguration_;
};

}  // namespace sonatra

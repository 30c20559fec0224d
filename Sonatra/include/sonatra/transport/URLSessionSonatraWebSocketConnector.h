#pragma once

#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <memory>

class QSslConfiguration;

namespace sonatra {

// Websockets over QWebSocket, on the calling thread. The request's headers go with the upgrade;
// a handshake that has not finished within the request's time-out fails as a TransportError of
// kind timedOut (counted on the shared scheduler). TLS errors are never ignored: a refused
// handshake, a bad certificate or a rejected key fails the first send or receive.
class URLSessionSonatraWebSocketConnector final : public SonatraWebSocketConnector {
public:
    // The system's TLS configuration.
    URLSessionSonatraWebSocketConnector();
    explicit URLSessionSonatraWebSocketConnector(const QSslConfiguration& sslConfiguration);
    ~URLSessionSonatraWebSocketConnector() override;

    QCoro::Task<std::shared_ptr<SonatraWebSocketConnection>> connect(URLRequest request) override;

private:
    std::unique_ptr<QSslConfiguration> sslConfiguration_;
};

}  // namespace sonatra

#pragma once

#include <sonatra/transport/URLRequest.h>

#include <base/Base64.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <string>

namespace sonatra {

// One open websocket of a realtime session. Used from the thread that opened it.
class SonatraWebSocketConnection {
public:
    virtual ~SonatraWebSocketConnection() = default;
    // One binary message; a failed handshake or a closed connection throws.
    virtual QCoro::Task<void> send(base::Bytes data) = 0;
    // One text message.
    virtual QCoro::Task<void> send(std::string text) = 0;
    // The next message; a text message comes back as its UTF-8 bytes, so readers parse both
    // kinds alike. Throws once the connection has failed or closed.
    virtual QCoro::Task<base::Bytes> receive() = 0;
    // Closes with 1001 (going away) without waiting; a pending receive fails. Never throws.
    virtual void cancel() = 0;
};

// Opens websockets. `connect` returns at once: the handshake's outcome shows at the first send
// or receive.
class SonatraWebSocketConnector {
public:
    virtual ~SonatraWebSocketConnector() = default;
    virtual QCoro::Task<std::shared_ptr<SonatraWebSocketConnection>> connect(URLRequest request) = 0;
};

}  // namespace sonatra

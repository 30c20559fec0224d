#include <sonatra/transport/URLSessionSonatraWebSocketConnector.h>

#include <sonatra/transport/TransportError.h>

#include "Wakeup.h"

#include <platform/Scheduler.h>

#include <base/Error.h>

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QWebSocket>

#include <deque>
#include <exception>
#include <string>

namespace sonatra {
namespace {

QByteArray qBytes(const base::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

base::Bytes bytesOf(const QByteArray& bytes) { return base::Bytes(bytes.begin(), bytes.end()); }

using Limits = URLSessionSonatraWebSocketConnector;

// A 1009 is this end refusing a message of the service over its limits, or the service one of ours.
TransportError closedError(QWebSocketProtocol::CloseCode code) {
    if (code == QWebSocketProtocol::CloseCodeTooMuchData)
        return TransportError(TransportError::Kind::failed, code, "The websocket closed because a message was too big (code 1009).");
    return TransportError(TransportError::Kind::failed, code, "The websocket closed (code " + std::to_string(code) + ").");
}

TransportError inboxOverflow() {
    return TransportError(TransportError::Kind::failed, QWebSocketProtocol::CloseCodePolicyViolated,
                          "The websocket closed because the service sent more than was read (over " +
                              std::to_string(Limits::maximumUnreadBytes / (1024 * 1024)) + " MiB or " +
                              std::to_string(Limits::maximumUnreadMessages) + " messages unread).");
}

// The websocket and what has arrived on it. Messages that came before a close are still handed
// out, in order, before the close's error.
class QWebSocketConnection final : public SonatraWebSocketConnection, public std::enable_shared_from_this<QWebSocketConnection> {
public:
    explicit QWebSocketConnection(const QSslConfiguration& sslConfiguration) {
        socket_.setSslConfiguration(sslConfiguration);
        socket_.setMaxAllowedIncomingMessageSize(Limits::maximumMessageSize);
        socket_.setMaxAllowedIncomingFrameSize(Limits::maximumFrameSize);
    }

    void open(const URLRequest& request) {
        QNetworkRequest networkRequest(QUrl(QString::fromStdString(request.url.absoluteString())));
        for (const auto& header : request.headers)
            networkRequest.setRawHeader(QByteArray::fromStdString(header.name), QByteArray::fromStdString(header.value));
        QObject::connect(&socket_, &QWebSocket::connected, &socket_, [this] {
            if (phase_ != Phase::connecting) return;
            phase_ = Phase::open;
            handshakeTimer_.cancel();
            changed_.wakeAll();
        });
        QObject::connect(&socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &socket_, [this](QAbstractSocket::SocketError error) {
            end(std::make_exception_ptr(TransportError(TransportError::Kind::failed, error, socket_.errorString().toStdString())));
        });
        QObject::connect(&socket_, &QWebSocket::disconnected, &socket_, [this] {
            end(std::make_exception_ptr(closedError(socket_.closeCode())));
        });
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, &socket_, [this](const QString& text) {
            arrived(bytesOf(text.toUtf8()));
        });
        QObject::connect(&socket_, &QWebSocket::binaryMessageReceived, &socket_, [this](const QByteArray& data) { arrived(bytesOf(data)); });
        handshakeTimer_ = platform::Scheduler::shared().after(request.timeoutInterval, [weak = weak_from_this()] {
            if (auto self = weak.lock(); self && self->phase_ == Phase::connecting) {
                self->end(std::make_exception_ptr(TransportError(TransportError::Kind::timedOut, QAbstractSocket::SocketTimeoutError,
                                                                 "The websocket handshake timed out.")));
                self->socket_.abort();
            }
        });
        socket_.open(networkRequest);
    }

    ~QWebSocketConnection() override {
        handshakeTimer_.cancel();
        socket_.disconnect();
        socket_.abort();
    }

    QCoro::Task<void> send(base::Bytes data) override {
        co_await untilOpen();
        socket_.sendBinaryMessage(qBytes(data));
    }

    QCoro::Task<void> send(std::string text) override {
        co_await untilOpen();
        socket_.sendTextMessage(QString::fromStdString(text));
    }

    QCoro::Task<base::Bytes> receive() override {
        while (inbox_.empty() && phase_ != Phase::ended) co_await changed_.wait();
        if (inbox_.empty()) std::rethrow_exception(failure_);
        base::Bytes message = std::move(inbox_.front());
        inbox_.pop_front();
        unreadBytes_ -= message.size();
        co_return message;
    }

    void cancel() override {
        if (phase_ == Phase::ended) return;
        end(std::make_exception_ptr(base::CancellationError()));
        socket_.close(QWebSocketProtocol::CloseCodeGoingAway);
    }

private:
    enum class Phase { connecting, open, ended };

    QCoro::Task<void> untilOpen() {
        while (phase_ == Phase::connecting) co_await changed_.wait();
        if (phase_ == Phase::ended) std::rethrow_exception(failure_);
    }

    void arrived(base::Bytes message) {
        if (overflowed_) return;
        unreadBytes_ += message.size();
        inbox_.push_back(std::move(message));
        if (unreadBytes_ > Limits::maximumUnreadBytes || inbox_.size() > Limits::maximumUnreadMessages) {
            overflowed();
            return;
        }
        changed_.wakeAll();
    }

    void overflowed() {
        overflowed_ = true;
        inbox_.clear();
        unreadBytes_ = 0;
        end(std::make_exception_ptr(inboxOverflow()));
        socket_.close(QWebSocketProtocol::CloseCodePolicyViolated);
    }

    // The first failure is the one every later call sees.
    void end(std::exception_ptr failure) {
        if (phase_ == Phase::ended) return;
        phase_ = Phase::ended;
        failure_ = std::move(failure);
        handshakeTimer_.cancel();
        changed_.wakeAll();
    }

    Phase phase_ = Phase::connecting;
    std::exception_ptr failure_;
    std::deque<base::Bytes> inbox_;
    std::size_t unreadBytes_ = 0;
    bool overflowed_ = false;  // what arrives after that is dropped too
    Wakeup changed_;
    platform::TimerHandle handshakeTimer_;
    QWebSocket socket_;
};

}  // namespace

URLSessionSonatraWebSocketConnector::URLSessionSonatraWebSocketConnector()
    : URLSessionSonatraWebSocketConnector(QSslConfiguration::defaultConfiguration()) {}

URLSessionSonatraWebSocketConnector::URLSessionSonatraWebSocketConnector(const QSslConfiguration& sslConfiguration)
    : sslConfiguration_(std::make_unique<QSslConfiguration>(sslConfiguration)) {}

URLSessionSonatraWebSocketConnector::~URLSessionSonatraWebSocketConnector() = default;

QCoro::Task<std::shared_ptr<SonatraWebSocketConnection>> URLSessionSonatraWebSocketConnector::connect(URLRequest request) {
    auto connection = std::make_shared<QWebSocketConnection>(*sslConfiguration_);
    connection->open(request);
    co_return connection;
}

}  // namespace sonatra

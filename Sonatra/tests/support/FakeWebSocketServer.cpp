#include <sonatra/testing/FakeWebSocketServer.h>

#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace sonatra::testing {
namespace {

// The test CA, a server certificate it signed and one that signs itself, both for 127.0.0.1.
struct TestCertificates {
    platform::testing::TemporaryDirectory folder;

    TestCertificates() {
        const auto path = [this](const char* name) { return (folder / name).string(); };
        std::ofstream(folder / "server.ext") << "subjectAltName=IP:127.0.0.1\n";
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        openssl("req -x509 " + key + " -keyout " + path("ca.key") + " -out " + path("ca.crt") +
                " -days 2 -subj /CN=Mirelune-Test-CA -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
        openssl("req " + key + " -keyout " + path("server.key") + " -out " + path("server.csr") + " -subj /CN=127.0.0.1");
        openssl("x509 -req -in " + path("server.csr") + " -CA " + path("ca.crt") + " -CAkey " + path("ca.key") +
                " -CAcreateserial -out " + path("server.crt") + " -days 2 -extfile " + path("server.ext"));
        openssl("req -x509 " + key + " -keyout " + path("stranger.key") + " -out " + path("stranger.crt") +
                " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
    }

    static void openssl(const std::string& arguments) {
        const auto result = platform::testing::runCommand("openssl " + arguments);
        if (result.exitStatus != 0) throw std::runtime_error("openssl " + arguments + " failed: " + result.output);
    }

    QByteArray read(const char* name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    static const TestCertificates& shared() {
        static const TestCertificates certificates;
        return certificates;
    }
};

std::string refusalReason(int status) {
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    default: return "Refused";
    }
}

std::string trimmed(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(" \t") - begin + 1));
}

WebSocketUpgrade parseUpgrade(const std::string& head) {
    WebSocketUpgrade upgrade;
    const auto lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const std::string target = requestLine.substr(firstSpace + 1, requestLine.find(' ', firstSpace + 1) - firstSpace - 1);
    const QUrl url(QString::fromStdString("https://host" + target));
    upgrade.path = url.path(QUrl::FullyEncoded).toStdString();
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        upgrade.queryItems.emplace_back(name.toStdString(), value.toStdString());
    std::size_t start = lineEnd + 2;
    while (start < head.size()) {
        const auto end = head.find("\r\n", start);
        const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (const auto colon = line.find(':'); colon != std::string::npos)
            upgrade.headers.push_back({line.substr(0, colon), trimmed(std::string_view(line).substr(colon + 1))});
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return upgrade;
}

class Peer final : public FakeWebSocketPeer {
public:
    Peer(WebSocketUpgrade upgrade, QWebSocket* socket, const FakeWebSocketServer::MessageHandler& onMessage)
        : upgrade_(std::move(upgrade)), socket_(socket) {
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, &onMessage](const QString& text) {
            const QByteArray bytes = text.toUtf8();
            received({true, base::Bytes(bytes.begin(), bytes.end())}, onMessage);
        });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket, [this, &onMessage](const QByteArray& bytes) {
            received({false, base::Bytes(bytes.begin(), bytes.end())}, onMessage);
        });
        QObject::connect(socket, &QWebSocket::disconnected, socket, [this] {
            closed_ = true;
            if (!closedByServer_) closeCode_ = socket_->closeCode();
        });
    }
    ~Peer() override { delete socket_.data(); }

    const WebSocketUpgrade& upgrade() const override { return upgrade_; }
    const std::vector<WebSocketMessage>& messages() const override { return messages_; }
    void sendText(std::string_view text) override {
        if (socket_) socket_->sendTextMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void sendBinary(const base::Bytes& data) override {
        if (socket_) socket_->sendBinaryMessage(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    }
    void setOutgoingFrameSize(std::uint64_t bytes) override {
        if (socket_) socket_->setOutgoingFrameSize(bytes);
    }
    void close(int code) override {
        closedByServer_ = true;
        if (socket_) socket_->close(static_cast<QWebSocketProtocol::CloseCode>(code));
    }
    bool isClosed() const override { return closed_; }
    std::optional<int> closeCodeReceived() const override { return closeCode_; }

private:
    void received(WebSocketMessage message, const FakeWebSocketServer::MessageHandler& onMessage) {
        messages_.push_back(std::move(message));
        if (onMessage) onMessage(*this, messages_.back());
    }

    WebSocketUpgrade upgrade_;
    QPointer<QWebSocket> socket_;
    std::vector<WebSocketMessage> messages_;
    bool closed_ = false;
    bool closedByServer_ = false;
    std::optional<int> closeCode_;
};

}  // namespace

struct FakeWebSocketServer::Impl {
    UpgradeCheck check;
    ConnectionHandler onConnection;
    MessageHandler onMessage;
    std::vector<WebSocketUpgrade> upgrades;
    std::vector<std::unique_ptr<Peer>> peers;
    // The upgrades accepted and not yet turned into peers, in arrival order.
    std::vector<WebSocketUpgrade> accepted;
    QSslServer tls;
    // TLS is the TLS server's; this one only speaks the websocket protocol on its sockets.
    QWebSocketServer websockets{"FakeWebSocketServer", QWebSocketServer::NonSecureMode};

    // Reads the upgrade without taking it off the socket, so the websocket server reads it again.
    void inspect(QSslSocket* socket) {
        const QByteArray available = socket->peek(socket->bytesAvailable());
        const qsizetype headEnd = available.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        QObject::disconnect(socket, &QSslSocket::readyRead, nullptr, nullptr);
        WebSocketUpgrade upgrade = parseUpgrade(available.left(headEnd).toStdString());
        upgrades.push_back(upgrade);
        if (const auto status = check ? check(upgrade) : std::nullopt) {
            socket->write(QByteArray::fromStdString("HTTP/1.1 " + std::to_string(*status) + " " + refusalReason(*status) +
                                                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            return;
        }
        accepted.push_back(std::move(upgrade));
        websockets.handleConnection(socket);
    }

    void acceptPeers() {
        while (QWebSocket* socket = websockets.nextPendingConnection()) {
            peers.push_back(std::make_unique<Peer>(accepted.front(), socket, onMessage));
            accepted.erase(accepted.begin());
            if (onConnection) onConnection(*peers.back());
        }
    }
};

// The application comes first: Qt finds its TLS backend through it.
FakeWebSocketServer::FakeWebSocketServer(Certificate certificate)
    : impl_((platform::testing::ensureApplication(), std::make_unique<Impl>())) {
    const auto& certificates = TestCertificates::shared();
    const bool signedByCA = certificate == Certificate::signedByTestCA;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificates.read(signedByCA ? "server.crt" : "stranger.crt")));
    configuration.setPrivateKey(QSslKey(certificates.read(signedByCA ? "server.key" : "stranger.key"), QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    impl_->tls.setSslConfiguration(configuration);
    if (!impl_->tls.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("The fake websocket server cannot listen: " + impl_->tls.errorString().toStdString());
    QObject::connect(&impl_->tls, &QSslServer::pendingConnectionAvailable, [impl = impl_.get()] {
        while (auto* socket = qobject_cast<QSslSocket*>(impl->tls.nextPendingConnection())) {
            QObject::connect(socket, &QSslSocket::readyRead, socket, [impl, socket] { impl->inspect(socket); });
            if (socket->bytesAvailable()) impl->inspect(socket);
        }
    });
    QObject::connect(&impl_->websockets, &QWebSocketServer::newConnection, [impl = impl_.get()] { impl->acceptPeers(); });
}

FakeWebSocketServer::~FakeWebSocketServer() = default;

base::URL FakeWebSocketServer::url(std::string_view pathAndQuery) const {
    return *base::URL::parse("wss://127.0.0.1:" + std::to_string(impl_->tls.serverPort()) + std::string(pathAndQuery));
}

QSslConfiguration FakeWebSocketServer::clientConfiguration() {
    platform::testing::ensureApplication();  // Qt finds its TLS backend through the application
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromData(TestCertificates::shared().read("ca.crt")));
    return configuration;
}

void FakeWebSocketServer::setUpgradeCheck(UpgradeCheck check) { impl_->check = std::move(check); }
void FakeWebSocketServer::setConnectionHandler(ConnectionHandler handler) { impl_->onConnection = std::move(handler); }
void FakeWebSocketServer::setMessageHandler(MessageHandler handler) { impl_->onMessage = std::move(handler); }

const std::vector<WebSocketUpgrade>& FakeWebSocketServer::upgrades() const { return impl_->upgrades; }
std::size_t FakeWebSocketServer::peerCount() const { return impl_->peers.size(); }

FakeWebSocketPeer& FakeWebSocketServer::peer(std::size_t index) {
    if (index >= impl_->peers.size()) throw std::out_of_range("no websocket peer " + std::to_string(index));
    return *impl_->peers[index];
}

bool FakeWebSocketServer::waitUntil(const std::function<bool()>& condition) {
    platform::testing::ensureApplication();
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace sonatra::testing

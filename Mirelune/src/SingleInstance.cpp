#include <mirelune/SingleInstance.h>

#include <base/Log.h>
#include <platform/Scheduler.h>
#include <platform/StandardPaths.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace mirelune {

namespace {

constexpr QByteArrayView reopenMessage = "reopen\n";
constexpr int connectTimeoutMs = 1000;
// A start writes its line as soon as it has connected; a client that says nothing for this long
// is closed, so that idle connections cannot hold the program's descriptors.
constexpr platform::Duration lineTimeLimit{1};

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path socketPath) : socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

std::filesystem::path SingleInstance::defaultSocketPath() {
    return platform::StandardPaths::privateTemporaryDirectory("Mirelune") / "instance";
}

bool SingleInstance::claim() {
    const QString path = QString::fromStdString(socketPath_.string());
    {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(connectTimeoutMs)) {
            socket.write(reopenMessage.data(), reopenMessage.size());
            socket.waitForBytesWritten(connectTimeoutMs);
            socket.disconnectFromServer();
            return false;
        }
    }
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        base::log("cannot listen for other starts at " + socketPath_.string() + ": " + server_->errorString().toStdString());
        return true;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            // A start says one short line. Qt reads no more than that from the socket, so a client
            // that sends more makes the program keep nothing of it.
            peer->setReadBufferSize(reopenMessage.size());
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] { readRequest(*peer); });
            platform::Scheduler::shared().after(lineTimeLimit, [peer = QPointer(peer)] {
                if (!peer) return;
                peer->abort();
                peer->deleteLater();
            });
        }
    });
    return true;
}

void SingleInstance::readRequest(QLocalSocket& peer) {
    if (!peer.canReadLine() && peer.bytesAvailable() < reopenMessage.size()) return;
    const bool reopen = peer.read(reopenMessage.size()) == reopenMessage;
    peer.abort();
    peer.deleteLater();
    if (reopen) Q_EMIT reopenRequested();
}

}  // namespace mirelune

/*
 * Answers HTTP/1.1 requests on a local QTcpServer with replies that tests prepare. Bytes from a
 * connection gather in its own buffer; takeRequest cuts whole requests off the front, replyTo
 * picks an answer and serialised turns it into bytes. A reply with heldAfter goes out in part, and
 * the rest waits in Impl until sendHeld or breakHeld. Everything runs from Qt signals, so an event
 * loop has to turn before a request is seen or answered.
 */
#include <sonatra/testing/FakeHttpServer.h>

#include <platform/testing/Testing.h>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <charconv>
#include <deque>
#include <stdexcept>

namespace sonatra::testing {
namespace {

// A status not listed here still gets a phrase, so the status line keeps its three parts.
std::string reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// There is no bounds check, so callers keep from + count within the body; both clamp with std::min
// first.
QByteArray bodyBytes(const FakeHttpReply& reply, std::size_t from, std::size_t count) {
    return QByteArray(reinterpret_cast<const char*>(reply.body.data() + from), static_cast<qsizetype>(count));
}

// The head and as much of the body as goes out at once.
QByteArray serialised(const FakeHttpReply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
    for (const auto& header : reply.headers) head += header.name + ": " + header.value + "\r\n";
    // Without a length the client can only tell the body's end by the connection closing, which
    // accept and sendHeld do once the body is out. Otherwise the length is that of the full body
    // even if part of it is held: 10 bytes held after 4 announce 10 and send 4.
    if (reply.withoutLength) head += "Connection: close\r\n";
    else head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "\r\n";
    QByteArray bytes = QByteArray::fromStdString(head);
    bytes.append(bodyBytes(reply, 0, std::min(reply.body.size(), reply.heldAfter.value_or(reply.body.size()))));
    return bytes;
}

// Inner blanks stay, and text made only of blanks gives an empty string.
std::string trimmedAscii(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

// Takes one complete request off the front of `buffer`, if it has arrived whole.
std::optional<RecordedRequest> takeRequest(QByteArray& buffer) {
    // Until the blank line has arrived the buffer is left untouched, so the next readyRead can
    // append to it and try again.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return std::nullopt;
    const std::string head = buffer.left(headEnd).toStdString();
    RecordedRequest request;
    std::size_t lineStart = 0;
    std::size_t lineEnd = head.find("\r\n");
    // With no header lines lineEnd is npos; substr then takes the whole head and the loop below is
    // skipped.
    const std::string requestLine = head.substr(0, lineEnd);
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4,
    // "/a".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::size_t contentLength = 0;
    while (lineEnd != std::string::npos) {
        lineStart = lineEnd + 2;
        lineEnd = head.find("\r\n", lineStart);
        const std::string line = head.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers.push_back({line.substr(0, colon), trimmedAscii(std::string_view(line).substr(colon + 1))});
    }
    // A missing or non-numeric Content-Length leaves the count at 0, and the request then ends at
    // the blank line.
    if (auto length = request.header("Content-Length")) std::from_chars(length->data(), length->data() + length->size(), contentLength);
    // The 4 is the blank line's "\r\n\r\n": a head of 50 bytes with a 10-byte body needs 64.
    const qsizetype total = headEnd + 4 + static_cast<qsizetype>(contentLength);
    if (buffer.size() < total) return std::nullopt;
    const QByteArray body = buffer.mid(headEnd + 4, static_cast<qsizetype>(contentLength));
    request.body.assign(body.begin(), body.end());
    // Only this request is removed; the start of a following one on the same connection stays for
    // the next call.
    buffer.remove(0, total);
    return request;
}

}  // namespace

FakeHttpReply FakeHttpReply::text(int status, std::string_view body, std::string contentType) {
    return {status, {{"Content-Type", std::move(contentType)}}, base::Bytes(body.begin(), body.end())};
}

FakeHttpReply FakeHttpReply::bytes(int status, base::Bytes body) {
    return {status, {{"Content-Type", "application/octet-stream"}}, std::move(body)};
}

FakeHttpReply FakeHttpReply::stalled() { return {.stall = true}; }

// Only the start of the range is read and any end is ignored. For a 10-byte resource "bytes=4-"
// gives 206 with 6 bytes and "bytes 4-9/10"; a missing header or another unit gives the whole
// resource with 200.
FakeHttpReply FakeHttpReply::ranged(const RecordedRequest& request, const base::Bytes& resource) {
    const auto range = request.header("Range");
    if (!range || !range->starts_with("bytes=")) return bytes(200, resource);
    std::size_t from = 0;
    std::from_chars(range->data() + 6, range->data() + range->size(), from);
    // This also catches an empty resource, so size() - 1 below cannot wrap around.
    if (from >= resource.size())
        return {416, {{"Content-Range", "bytes */" + std::to_string(resource.size())}}, {}};
    FakeHttpReply reply = bytes(206, base::Bytes(resource.begin() + static_cast<std::ptrdiff_t>(from), resource.end()));
    reply.headers.push_back(
        {"Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(resource.size() - 1) + "/" + std::to_string(resource.size())});
    return reply;
}

FakeHttpReply FakeHttpReply::redirect(int status, std::string location) { return {status, {{"Location", std::move(location)}}, {}}; }

struct FakeHttpServer::Impl {
    std::deque<FakeHttpReply> queued;
    Handler handler;
    std::vector<RecordedRequest> requests;
    std::size_t closedConnections = 0;
    // QPointer becomes null when the socket is deleted, which is how sendHeld and breakHeld notice
    // that the connection is gone.
    QPointer<QTcpSocket> heldSocket;
    FakeHttpReply heldReply;
    std::size_t heldSent = 0;
    // Last, so that it and its sockets go first and their signals find the rest still alive.
    QTcpServer server;

    // Queued replies go first, each used once and in order; then the handler is asked, and with
    // neither the answer is 404.
    FakeHttpReply replyTo(const RecordedRequest& request) {
        if (!queued.empty()) {
            FakeHttpReply reply = std::move(queued.front());
            queued.pop_front();
            return reply;
        }
        if (handler) return handler(request);
        return FakeHttpReply::text(404, "Not Found");
    }

    // Needs heldAfter to be set. There is one slot, so a newer held reply replaces the earlier
    // one. heldSent is worked out before the move because it reads the reply.
    void hold(QTcpSocket* socket, FakeHttpReply reply) {
        heldSocket = socket;
        heldSent = std::min(reply.body.size(), *reply.heldAfter);
        heldReply = std::move(reply);
    }

    void sendHeld(std::optional<std::size_t> bytes) {
        if (!heldSocket) throw std::logic_error("no reply is held");
        // No value means all that is left. With 10 bytes held after 4, sendHeld(3) sends bytes 4
        // to 6, and a call without a value then sends the last 3.
        const std::size_t count = std::min(heldReply.body.size() - heldSent, bytes.value_or(heldReply.body.size()));
        heldSocket->write(bodyBytes(heldReply, heldSent, count));
        heldSent += count;
        heldSocket->flush();
        if (heldSent == heldReply.body.size() && heldReply.withoutLength) heldSocket->disconnectFromHost();
    }

    void accept() {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // drained.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            // The buffer is shared with the lambda and lives as long as the connection, so a
            // request split over several reads is put together.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                while (auto request = takeRequest(*buffer)) {
                    // Recorded before the answer is chosen, so a stalled request is in the list
                    // too.
                    requests.push_back(*request);
                    FakeHttpReply reply = replyTo(requests.back());
                    // Nothing is written and the connection stays open, which leaves the client
                    // waiting.
                    if (reply.stall) continue;
                    socket->write(serialised(reply));
                    if (reply.heldAfter) hold(socket, std::move(reply));
                    else if (reply.withoutLength) socket->disconnectFromHost();
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                ++closedConnections;
                // The socket is still emitting this signal, so it is deleted later from the event
                // loop, not here.
                socket->deleteLater();
            });
        }
    }
};

FakeHttpServer::FakeHttpServer(std::string_view host, std::uint16_t port) : impl_(std::make_unique<Impl>()) {
    platform::testing::ensureApplication();
    // Port 0 lets the system pick a free port, which port() then reports.
    if (!impl_->server.listen(QHostAddress(QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()))), port))
        throw std::runtime_error("The fake HTTP server cannot listen: " + impl_->server.errorString().toStdString());
    QObject::connect(&impl_->server, &QTcpServer::newConnection, [impl = impl_.get()] { impl->accept(); });
}

FakeHttpServer::~FakeHttpServer() = default;

std::uint16_t FakeHttpServer::port() const { return impl_->server.serverPort(); }

// The path follows the port directly, so it has to be empty or start with a slash.
base::URL FakeHttpServer::url(std::string_view path) const {
    return *base::URL::parse("http://" + impl_->server.serverAddress().toString().toStdString() + ":" + std::to_string(port()) +
                             std::string(path));
}

void FakeHttpServer::enqueue(FakeHttpReply reply) { impl_->queued.push_back(std::move(reply)); }

void FakeHttpServer::setHandler(Handler handler) { impl_->handler = std::move(handler); }

const std::vector<RecordedRequest>& FakeHttpServer::requests() const { return impl_->requests; }

void FakeHttpServer::sendHeld(std::optional<std::size_t> bytes) { impl_->sendHeld(bytes); }

// abort drops the connection at once, so the client sees the body cut short. With no held socket
// this does nothing, whereas sendHeld throws.
void FakeHttpServer::breakHeld() {
    if (impl_->heldSocket) impl_->heldSocket->abort();
}

std::size_t FakeHttpServer::closedConnectionCount() const { return impl_->closedConnections; }

}  // namespace sonatra::testing

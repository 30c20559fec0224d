#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <sonatra/transport/TransportError.h>

#include "ThreadNetworkAccessManager.h"

#include <base/Error.h>

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <chrono>
#include <memory>
#include <mutex>

namespace sonatra {

QNetworkAccessManager& threadNetworkAccessManager() {
    thread_local std::unique_ptr<QNetworkAccessManager> manager = std::make_unique<QNetworkAccessManager>();
    return *manager;
}

URLResponse urlResponse(QNetworkReply& reply, const URLRequest& request) {
    URLResponse result;
    result.url = base::URL::parse(reply.url().toString().toStdString()).value_or(request.url);
    // Qt gives file: replies a status of their own; only an HTTP exchange has one here.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool http = reply.url().scheme() == "http" || reply.url().scheme() == "https";
    if (http && status.isValid()) result.statusCode = status.toInt();
    for (const auto& [name, value] : reply.rawHeaderPairs()) result.headers.push_back({name.toStdString(), value.toStdString()});
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) result.expectedContentLength = length.toLongLong();
    return result;
}

QNetworkRequest networkRequest(const URLRequest& request) {
    QNetworkRequest result(QUrl(QString::fromStdString(request.url.absoluteString())));
    for (const auto& header : request.headers)
        result.setRawHeader(QByteArray::fromStdString(header.name), QByteArray::fromStdString(header.value));
    result.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    result.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Every hop is a request of its own (redirectedRequest): Qt, following a redirect itself, can
    // hand the next answer over with the hop's headers still in its head (a length of "0, 200000").
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(request.timeoutInterval);
    result.setTransferTimeout(std::max<int>(1, static_cast<int>(timeout.count())));
    return result;
}

TransportError transportFailure(const QNetworkReply& reply) {
    // Qt reports an expired transfer time-out as an abort.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return TransportError(TransportError::Kind::timedOut, QNetworkReply::TimeoutError, "The request timed out.");
    return TransportError(TransportError::Kind::failed, reply.error(), reply.errorString().toStdString());
}

TransportError crossOriginRedirect(const std::string& target) {
    return TransportError(TransportError::Kind::failed, QNetworkReply::InsecureRedirectError,
                          "The server redirected the request to another host (" + target + "); a request with credentials is not sent there.");
}

namespace {

constexpr int maximumRedirects = 20;

bool sameOrigin(const QUrl& a, const QUrl& b) {
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == "https" ? 443 : 80); };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

}  // namespace

std::optional<URLRequest> redirectedRequest(const URLRequest& request, const URLResponse& response, int hop) {
    const int status = response.statusCode.value_or(0);
    const auto location = response.value("Location");
    const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (!redirect || !location) return std::nullopt;
    const QUrl from(QString::fromStdString(request.url.absoluteString()));
    const QUrl target = from.resolved(QUrl::fromEncoded(QByteArray::fromStdString(*location)));
    // The key must never reach another host.
    if (request.carriesCredentials() && !sameOrigin(from, target)) throw crossOriginRedirect(target.authority().toStdString());
    if (from.scheme() == "https" && target.scheme() != "https")
        throw TransportError(TransportError::Kind::failed, QNetworkReply::InsecureRedirectError,
                             "The server redirected the request from https to " + target.scheme().toStdString() + "; it is not followed.");
    if (hop >= maximumRedirects)
        throw TransportError(TransportError::Kind::failed, QNetworkReply::TooManyRedirectsError, "The request was redirected too many times.");
    URLRequest next = request;
    next.url = base::URL::parse(target.toString(QUrl::FullyEncoded).toStdString()).value_or(request.url);
    // As browsers do: 303 always, and 301 and 302 after a POST, continue as a GET without the body.
    if (status == 303 || ((status == 301 || status == 302) && request.httpMethod == "POST")) {
        next.httpMethod = "GET";
        next.body.reset();
    }
    return next;
}

TransportError incompleteTransfer(std::int64_t bytes, std::int64_t expected) {
    return TransportError(TransportError::Kind::failed, QNetworkReply::RemoteHostClosedError,
                          "The transfer ended after " + std::to_string(bytes) + " of " + std::to_string(expected) + " bytes.");
}

std::optional<TransportError> brokenTransfer(const QNetworkReply& reply, std::int64_t bodyBytes) {
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    const std::int64_t expected = length.isValid() ? length.toLongLong() : -1;
    // Errors below 100 are the network layer's (a closed connection, a reset, a time-out); the
    // others are HTTP statuses, which come with a whole body.
    const auto error = reply.error();
    const bool networkFailure = error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
    const bool decoded = reply.hasRawHeader("Content-Encoding") &&
                         reply.rawHeader("Content-Encoding").compare("identity", Qt::CaseInsensitive) != 0;
    const bool head = reply.operation() == QNetworkAccessManager::HeadOperation ||
                      reply.request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray() == "HEAD";
    const bool cutShort = expected >= 0 && bodyBytes < expected && !decoded && !head;
    if (!networkFailure && !cutShort) return std::nullopt;
    if (expected >= 0) return incompleteTransfer(bodyBytes, expected);
    return TransportError(TransportError::Kind::failed, error,
                          "The transfer ended after " + std::to_string(bodyBytes) + " bytes: " + reply.errorString().toStdString());
}

namespace {

// The cancellation callback may run on any thread while the reply finishes on this one; the
// reply is touched only under the lock and only while the transfer runs.
struct Transfer {
    std::mutex mutex;
    QPointer<QNetworkReply> reply;
    bool running = true;
    bool cancelled = false;

    void cancel() {
        std::lock_guard lock(mutex);
        cancelled = true;
        if (running && reply) QMetaObject::invokeMethod(reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    }
    bool finish() {
        std::lock_guard lock(mutex);
        running = false;
        return cancelled;
    }
};

// One exchange; a 3xx answer comes back as it is.
QCoro::Task<HTTPResult> sendOnce(const URLRequest& request, base::CancellationToken token) {
    token.checkCancellation();
    const QByteArray method = QByteArray::fromStdString(request.httpMethod.empty() ? "GET" : request.httpMethod);
    const QNetworkRequest outgoing = networkRequest(request);
    QNetworkReply* reply = nullptr;
    if (request.body)
        reply = threadNetworkAccessManager().sendCustomRequest(
            outgoing, method,
            QByteArray(reinterpret_cast<const char*>(request.body->data()), static_cast<qsizetype>(request.body->size())));
    else if (method == "GET")
        reply = threadNetworkAccessManager().get(outgoing);  // the only verb file: URLs take
    else if (method == "HEAD")
        reply = threadNetworkAccessManager().head(outgoing);  // as a custom verb, Qt would wait for the body Content-Length names
    else
        reply = threadNetworkAccessManager().sendCustomRequest(outgoing, method);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });
    auto transfer = std::make_shared<Transfer>();
    transfer->reply = reply;
    const auto callback = token.onCancel([transfer] { transfer->cancel(); });

    auto watchedReply = qCoro(reply);
    auto finishing = watchedReply.waitForFinished();
    co_await std::move(finishing);
    token.removeCancelCallback(callback);
    const bool cancelled = transfer->finish();

    if (cancelled) throw base::CancellationError();
    const auto error = reply->error();
    // Nothing but the time-out aborts a reply that was not cancelled.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error == QNetworkReply::OperationCanceledError || (error != QNetworkReply::NoError && !answered)) throw transportFailure(*reply);

    const QByteArray body = reply->readAll();
    if (auto broken = brokenTransfer(*reply, body.size())) throw *broken;
    co_return HTTPResult{base::Bytes(body.begin(), body.end()), urlResponse(*reply, request)};
}

QCoro::Task<HTTPResult> send(URLRequest request, base::CancellationToken token) {
    for (int hop = 0;; ++hop) {
        auto sendingOnce = sendOnce(request, token);
        HTTPResult result = co_await std::move(sendingOnce);
        auto next = request.followsRedirects ? redirectedRequest(request, result.response, hop) : std::nullopt;
        if (!next) co_return result;
        request = std::move(*next);
    }
}

}  // namespace

QCoro::Task<HTTPResult> URLSessionSonatraHTTPClient::data(const URLRequest& request, base::CancellationToken token) {
    return send(request, std::move(token));
}

}  // namespace sonatra

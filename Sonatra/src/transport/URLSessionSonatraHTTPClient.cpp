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
    if (!request.followsRedirects) result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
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

TransportError incompleteTransfer(std::int64_t bytes, std::int64_t expected) {
    return TransportError(TransportError::Kind::failed, QNetworkReply::RemoteHostClosedError,
                          "The transfer ended after " + std::to_string(bytes) + " of " + std::to_string(expected) + " bytes.");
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

QCoro::Task<HTTPResult> send(URLRequest request, base::CancellationToken token) {
    token.checkCancellation();
    const QByteArray method = QByteArray::fromStdString(request.httpMethod.empty() ? "GET" : request.httpMethod);
    QNetworkReply* reply = nullptr;
    if (request.body)
        reply = threadNetworkAccessManager().sendCustomRequest(
            networkRequest(request), method,
            QByteArray(reinterpret_cast<const char*>(request.body->data()), static_cast<qsizetype>(request.body->size())));
    else if (method == "GET")
        reply = threadNetworkAccessManager().get(networkRequest(request));  // the only verb file: URLs take
    else
        reply = threadNetworkAccessManager().sendCustomRequest(networkRequest(request), method);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });
    auto transfer = std::make_shared<Transfer>();
    transfer->reply = reply;
    const auto callback = token.onCancel([transfer] { transfer->cancel(); });

    co_await qCoro(reply).waitForFinished();
    token.removeCancelCallback(callback);
    const bool cancelled = transfer->finish();

    if (cancelled) throw base::CancellationError();
    const auto error = reply->error();
    // Nothing but the time-out aborts a reply that was not cancelled.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error == QNetworkReply::OperationCanceledError || (error != QNetworkReply::NoError && !answered)) throw transportFailure(*reply);

    const QByteArray body = reply->readAll();
    co_return HTTPResult{base::Bytes(body.begin(), body.end()), urlResponse(*reply, request)};
}

}  // namespace

QCoro::Task<HTTPResult> URLSessionSonatraHTTPClient::data(const URLRequest& request, base::CancellationToken token) {
    return send(request, std::move(token));
}

}  // namespace sonatra

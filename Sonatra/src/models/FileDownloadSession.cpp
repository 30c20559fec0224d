#include <sonatra/models/FileDownloadSession.h>

#include <sonatra/transport/TransportError.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include "transport/ThreadNetworkAccessManager.h"
#include "FileErrors.h"

#include <platform/Scheduler.h>

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace sonatra {
namespace {

constexpr platform::Duration speedSampleInterval{0.5};
constexpr platform::Duration reportInterval{0.2};
constexpr qint64 readBufferSize = 1 << 20;

platform::Duration uptime() { return platform::Scheduler::shared().uptime(); }

bool isRedirect(int status) { return status >= 300 && status <= 399; }

}  // namespace

std::optional<bool> resumesAt(const URLResponse& response, std::int64_t offset) {
    if (response.statusCode.value_or(200) != 206 || offset == 0) return false;
    const auto start = response.contentRangeStart();
    if (start == offset) return true;
    if (start == 0) return false;
    return std::nullopt;
}

QNetworkRequest fileRequest(const URLRequest& request) {
    QNetworkRequest result = networkRequest(request);
    if (!request.value("Accept-Encoding")) result.setRawHeader("Accept-Encoding", "identity");
    return result;
}

struct FileDownloadSession::Impl {
    std::filesystem::path file;
    int fd = -1;
    ProgressHandler progressHandler;
    HeadHandler headHandler;
    std::int64_t totalBytesDownloaded = 0;
    std::int64_t startOffset = 0;
    std::int64_t expectedContentLength = 0;
    std::int64_t bytesSinceLastSample = 0;
    platform::Duration lastSampleTime{};
    platform::Duration lastProgressReportTime{-std::numeric_limits<double>::infinity()};
    double currentSpeed = 0;
    std::optional<URLResponse> response;
    std::exception_ptr failure;  // a bad status or a write error; the transfer is being aborted
    bool cancelled = false;
    bool passedRedirect = false;  // a 3xx answer handed back to the caller unwritten
    QPointer<QNetworkReply> transfer;

    void closeFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    void report(bool force) {
        const platform::Duration now = uptime();
        if (!force && now - lastProgressReportTime < reportInterval) return;
        lastProgressReportTime = now;
        if (progressHandler) progressHandler(totalBytesDownloaded, expectedContentLength, currentSpeed);
    }

    void fail(QNetworkReply& reply, std::exception_ptr error) {
        failure = std::move(error);
        closeFile();
        QMetaObject::invokeMethod(&reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    void responseReceived(QNetworkReply& reply, const URLRequest& request) {
        if (response || failure) return;
        URLResponse received = urlResponse(reply, request);
        const int status = received.statusCode.value_or(200);
        response = received;
        if (isRedirect(status)) {
            passedRedirect = true;
            QMetaObject::invokeMethod(&reply, &QNetworkReply::abort, Qt::QueuedConnection);
            return;
        }
        if (status != 200 && status != 206) return fail(reply, std::make_exception_ptr(SonatraModelDownloadError::httpStatus(status)));
        const std::int64_t length = std::max<std::int64_t>(0, received.expectedContentLength.value_or(0));
        const auto resumed = resumesAt(received, startOffset);
        if (!resumed) return fail(reply, std::make_exception_ptr(SonatraModelDownloadError::httpStatus(416)));
        if (*resumed) {
            expectedContentLength = startOffset + length;
        } else {
            expectedContentLength = length;
            if (fd >= 0 && ::ftruncate(fd, 0) == 0) ::lseek(fd, 0, SEEK_SET);
            totalBytesDownloaded = 0;
            startOffset = 0;
        }
        if (headHandler) headHandler(received);
        lastProgressReportTime = uptime();
        if (progressHandler) progressHandler(totalBytesDownloaded, expectedContentLength, currentSpeed);
    }

    void dataReceived(QNetworkReply& reply, const URLRequest& request) {
        responseReceived(reply, request);
        if (failure || passedRedirect || cancelled || fd < 0) {
            if (reply.isOpen()) reply.skip(reply.bytesAvailable());
            return;
        }
        while (reply.bytesAvailable() > 0) {
            const QByteArray chunk = reply.read(readBufferSize);
            if (!writeAll(fd, chunk.constData(), static_cast<std::size_t>(chunk.size())))
                return fail(reply, std::make_exception_ptr(fileError(errno)));
            totalBytesDownloaded += chunk.size();
            bytesSinceLastSample += chunk.size();
            const platform::Duration now = uptime();
            const platform::Duration elapsed = now - lastSampleTime;
            if (elapsed >= speedSampleInterval) {
                currentSpeed = static_cast<double>(bytesSinceLastSample) / elapsed.count();
                bytesSinceLastSample = 0;
                lastSampleTime = now;
            }
            report(false);
        }
    }

    URLResponse outcome(QNetworkReply& reply) {
        if (failure) std::rethrow_exception(failure);
        if (cancelled) throw base::CancellationError();
        if (passedRedirect) return *response;
        if (reply.error() != QNetworkReply::NoError) throw transportFailure(reply);
        if (!response) throw TransportError(TransportError::Kind::failed, QNetworkReply::UnknownNetworkError, "The transfer ended without a response.");
        if (expectedContentLength > 0 && totalBytesDownloaded < expectedContentLength)
            throw incompleteTransfer(totalBytesDownloaded, expectedContentLength);
        return *response;
    }
};

FileDownloadSession::FileDownloadSession(std::filesystem::path file, std::int64_t startOffset, ProgressHandler progressHandler,
                                         HeadHandler headHandler)
    : impl_(std::make_shared<Impl>()) {
    impl_->file = std::move(file);
    impl_->startOffset = impl_->totalBytesDownloaded = startOffset;
    impl_->progressHandler = std::move(progressHandler);
    impl_->headHandler = std::move(headHandler);
    impl_->lastSampleTime = uptime();
    std::error_code ignored;
    if (!std::filesystem::exists(impl_->file, ignored)) writeFileAtomically(impl_->file, {});
    impl_->fd = ::open(impl_->file.c_str(), O_WRONLY | O_CLOEXEC);
    if (impl_->fd < 0) throw fileError(errno);
    if (::lseek(impl_->fd, 0, SEEK_END) < 0) {
        const int error = errno;
        impl_->closeFile();
        throw fileError(error);
    }
}

FileDownloadSession::~FileDownloadSession() {
    impl_->progressHandler = {};
    impl_->headHandler = {};
    impl_->cancelled = true;
    impl_->closeFile();
    if (impl_->transfer) QMetaObject::invokeMethod(impl_->transfer.data(), &QNetworkReply::abort, Qt::QueuedConnection);
}

QCoro::Task<URLResponse> FileDownloadSession::start(URLRequest request, base::CancellationToken token) {
    const std::shared_ptr<Impl> kept = impl_;
    Impl& impl = *kept;
    // The file closes however the transfer ends.
    const struct Closing {
        Impl& impl;
        ~Closing() { impl.closeFile(); }
    } closing{impl};
    for (int hop = 0;; ++hop) {
        const URLResponse answer = co_await exchange(impl, request, token);
        if (!request.followsRedirects || !isRedirect(answer.statusCode.value_or(200))) co_return answer;
        auto next = redirectedRequest(request, answer, hop);
        if (!next) throw SonatraModelDownloadError::httpStatus(answer.statusCode.value_or(0));
        if (impl.headHandler) impl.headHandler(answer);
        request = std::move(*next);
    }
}

// One request and its answer: a 3xx comes back as it is, with nothing written. Its arguments are
// references to start()'s, which waits for it outside any try: in GCC's build, copies or a try
// around the co_await ended every download in a double free.
QCoro::Task<URLResponse> FileDownloadSession::exchange(Impl& impl, const URLRequest& request, const base::CancellationToken& token) {
    if (token.isCancelled()) throw base::CancellationError();
    impl.response.reset();
    impl.passedRedirect = false;
    QNetworkReply* reply = threadNetworkAccessManager().get(fileRequest(request));
    // Its handlers refer to this frame: none may run once the frame is gone.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) {
        r->disconnect();
        r->deleteLater();
    });
    impl.transfer = reply;
    reply->setReadBufferSize(readBufferSize);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&impl, reply, &request] { impl.responseReceived(*reply, request); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&impl, reply, &request] { impl.dataReceived(*reply, request); });
    impl.lastSampleTime = uptime();
    impl.lastProgressReportTime = platform::Duration{-std::numeric_limits<double>::infinity()};

    // The token may be cancelled on any thread; the abort and the close run on this one.
    QPointer<QNetworkReply> guarded(reply);
    const auto callback = token.onCancel([guarded, &impl] {
        QNetworkReply* target = guarded.data();
        if (!target) return;
        QMetaObject::invokeMethod(
            target,
            [guarded, &impl] {
                if (!guarded || guarded->isFinished()) return;
                impl.cancelled = true;
                impl.closeFile();
                guarded->abort();
            },
            Qt::QueuedConnection);
    });
    auto watchedReply = qCoro(reply);
    auto finishing = watchedReply.waitForFinished();
    co_await std::move(finishing);
    token.removeCancelCallback(callback);
    impl.dataReceived(*reply, request);
    if (!impl.passedRedirect) {
        impl.lastProgressReportTime = uptime();
        if (impl.progressHandler) impl.progressHandler(impl.totalBytesDownloaded, impl.expectedContentLength, impl.currentSpeed);
    }
    co_return impl.outcome(*reply);
}

}  // namespace sonatra

#include <sonatra/models/ModelScopeMLXModelDownloader.h>

#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/ModelScopeFileList.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include "transport/ThreadNetworkAccessManager.h"
#include "FileErrors.h"
#include "RepositoryFiles.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sonatra {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view revision = "master";
constexpr qsizetype writeBlockSize = 262'144;

struct ModelScopeFileEntry {
    std::string path;
    std::int64_t size = 0;
    std::optional<std::string> sha256;
};

QCoro::Task<std::vector<ModelScopeFileEntry>> fetchFileList(std::string repoId, base::CancellationToken token) {
    const auto url = base::URL::parse(HuggingFaceDownloadEndpoints::modelScopeBaseURL().absoluteString() + "/api/v1/models/" +
                                      RepositoryFiles::percentEncodedPath(repoId) + "/repo/files?Revision=" + std::string(revision));
    if (!url) throw SonatraModelDownloadError::invalidRepositoryID(repoId);
    URLSessionSonatraHTTPClient client;
    const URLRequest request{.url = *url};
    auto exchange = client.data(request, token);
    const HTTPResult result = co_await std::move(exchange);
    if (!result.response.isHTTP()) throw SonatraModelDownloadError::httpStatus(0);
    if (*result.response.statusCode != 200) throw SonatraModelDownloadError::httpStatus(*result.response.statusCode);
    const ModelScopeFileListEnvelope envelope =
        decodeModelScopeFileList(std::string_view(reinterpret_cast<const char*>(result.body.data()), result.body.size()));
    if (!envelope.success || !envelope.data || !envelope.data->files) throw SonatraModelDownloadError::invalidRepositoryID(repoId);
    std::vector<ModelScopeFileEntry> entries;
    for (const ModelScopeFile& file : *envelope.data->files)
        if (file.type == "blob" && !file.path.empty()) entries.push_back({file.path, file.size, file.sha256});
    co_return entries;
}

// The partial file of one streamed reply: opened once the reply has answered, then written a
// block of 256 KiB at a time. Closed on every way out.
class StreamedFile {
public:
    StreamedFile(fs::path path, std::int64_t bytesPresent) : path_(std::move(path)), bytesPresent_(bytesPresent) { block_.reserve(writeBlockSize); }
    ~StreamedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Judges the answer; a resumed 206 appends to the bytes present, any other 200 or 206 starts afresh.
    void open(const URLResponse& response) {
        const int status = response.statusCode.value_or(200);
        if (status != 200 && status != 206) throw SonatraModelDownloadError::httpStatus(status);
        const bool resuming = status == 206 && bytesPresent_ > 0;
        if (!resuming && fs::exists(path_)) fs::remove(path_);
        if (!fs::exists(path_)) writeFileAtomically(path_, {});
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw fileError(errno);
        if (!(resuming ? ::lseek(fd_, 0, SEEK_END) >= 0 : ::ftruncate(fd_, 0) == 0)) fail();
        written_ = resuming ? bytesPresent_ : 0;
        const std::int64_t length = response.expectedContentLength.value_or(0);
        expected_ = length > 0 ? written_ + length : 0;
    }

    // Takes what the reply holds, up to a whole block; returns the block's size once it is written.
    std::int64_t append(QNetworkReply& reply) {
        block_.append(reply.read(writeBlockSize - block_.size()));
        return block_.size() < writeBlockSize ? 0 : writeBlock();
    }

    // Writes the rest and closes the file; returns the size of the rest. A body shorter than
    // announced fails.
    std::int64_t finish() {
        const std::int64_t rest = writeBlock();
        if (::close(std::exchange(fd_, -1)) != 0) throw fileError(errno);
        if (expected_ > 0 && written_ < expected_) throw incompleteTransfer(written_, expected_);
        return rest;
    }

private:
    std::int64_t writeBlock() {
        if (!writeAll(fd_, block_.constData(), static_cast<std::size_t>(block_.size()))) fail();
        const std::int64_t size = block_.size();
        written_ += size;
        block_.clear();
        return size;
    }
    [[noreturn]] void fail() {
        const int error = errno;
        ::close(std::exchange(fd_, -1));
        throw fileError(error);
    }

    fs::path path_;
    std::int64_t bytesPresent_;
    int fd_ = -1;
    std::int64_t written_ = 0;
    std::int64_t expected_ = 0;  // 0 when the length is not known
    QByteArray block_;
};

// Aborts the reply, on its own thread, once the token is cancelled.
class AbortOnCancel {
public:
    AbortOnCancel(QNetworkReply* reply, base::CancellationToken token) : token_(std::move(token)) {
        QPointer<QNetworkReply> guarded(reply);
        callback_ = token_.onCancel([guarded] {
            if (guarded) QMetaObject::invokeMethod(guarded.data(), [guarded] { if (guarded) guarded->abort(); }, Qt::QueuedConnection);
        });
    }
    ~AbortOnCancel() { token_.removeCancelCallback(callback_); }
    AbortOnCancel(const AbortOnCancel&) = delete;
    AbortOnCancel& operator=(const AbortOnCancel&) = delete;

private:
    base::CancellationToken token_;
    base::CancellationToken::CallbackId callback_;
};

// Streams one file into "<file>.partial" and then renames it to `file`.
QCoro::Task<void> downloadFile(base::URL url, fs::path file, RepositoryDownloadProgress& progress, base::CancellationToken token) {
    const fs::path partial = file.string() + ".partial";
    std::error_code sizeError;
    const auto present = static_cast<std::int64_t>(fs::file_size(partial, sizeError));
    URLRequest request{.url = std::move(url)};
    StreamedFile target(partial, sizeError ? 0 : present);
    if (!sizeError && present >= 1) request.setValue("bytes=" + std::to_string(present) + "-", "Range");

    QNetworkReply* reply = threadNetworkAccessManager().get(fileRequest(request));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });
    const AbortOnCancel abortOnCancel(reply, token);
    progress.beginFile();
    while (!reply->isFinished() || reply->bytesAvailable() > 0) {
        if (reply->bytesAvailable() == 0) {
            auto watchedReply = qCoro(reply);
            auto reading = watchedReply.waitForReadyRead(std::chrono::milliseconds{-1});
            co_await std::move(reading);
            continue;
        }
        token.checkCancellation();
        if (!target.isOpen()) target.open(urlResponse(*reply, request));
        if (const std::int64_t written = target.append(*reply)) progress.advance(written);
    }
    token.checkCancellation();
    if (!target.isOpen()) target.open(urlResponse(*reply, request));  // nothing came: an empty body, or a refusal
    if (reply->error() != QNetworkReply::NoError) throw transportFailure(*reply);
    progress.raise(target.finish());
    progress.publish();
    if (fs::exists(file)) fs::remove_all(file);
    fs::rename(partial, file);
}

}  // namespace

QCoro::Task<void> ModelScopeMLXModelDownloader::downloadModel(keelbase::LocalTranscriptionModelDescriptor descriptor, fs::path destination,
                                                              ProgressHandler progress, base::CancellationToken token) {
    if (!descriptor.mlxRepositoryID) throw SonatraModelDownloadError::missingRepositoryID(descriptor.id);
    const std::string repoId = *descriptor.mlxRepositoryID;
    const fs::path staging = destination.string() + ".modelscope-staging";
    fs::remove_all(staging);
    fs::create_directories(staging);
    try {
        auto fetchingFileList = fetchFileList(repoId, token);
        std::vector<ModelScopeFileEntry> chosen = co_await std::move(fetchingFileList);
        std::erase_if(chosen, [&](const ModelScopeFileEntry& entry) { return !RepositoryFiles::isChosen(descriptor.engineType, entry.path); });
        if (chosen.empty()) throw SonatraModelDownloadError::invalidRepositoryID(repoId);
        std::int64_t total = 0;
        for (const auto& entry : chosen) total += std::max<std::int64_t>(0, entry.size);
        RepositoryDownloadProgress object(total, descriptor, progress);
        object.publish();
        for (const ModelScopeFileEntry& entry : chosen) {
            token.checkCancellation();
            const auto url = HuggingFaceDownloadEndpoints::modelScopeFileURL(repoId, entry.path, revision);
            const auto local = RepositoryFiles::placeInside(staging, entry.path);
            if (!url || !local) continue;
            fs::create_directories(local->parent_path());
            auto downloadingFile = downloadFile(*url, *local, object, token);
            co_await std::move(downloadingFile);
            if (entry.sha256 && !entry.sha256->empty()) {
                auto verifying = RepositoryFiles::verifySHA256(*local, *entry.sha256, descriptor.id);
                co_await std::move(verifying);
            }
            object.publish();
        }
        RepositoryFiles::requireCompleteModel(descriptor, staging);
        RepositoryFiles::moveIntoPlace(staging, destination);
        object.complete();
    } catch (...) {
        RepositoryFiles::removeIgnoringErrors(staging);
        throw;
    }
}

}  // namespace sonatra

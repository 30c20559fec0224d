#pragma once

#include <sonatra/transport/URLRequest.h>
#include <sonatra/transport/URLResponse.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace sonatra {

// Whether a 200 or 206 answer to a request resumed at `offset` continues the file (true) or
// starts it again from byte 0 (false); none for a 206 whose Content-Range starts elsewhere, whose
// bytes belong nowhere in the file.
std::optional<bool> resumesAt(const URLResponse& response, std::int64_t offset);

// Streams one HTTP resource into a local file through the calling thread's network access
// manager, appending when the server honours the request's byte range, and reports progress.
// Every chunk goes straight to the file. One object serves one transfer; all of it, the
// cancellation's close included, runs on the thread that called start().
class FileDownloadSession {
public:
    // Bytes in the file, the expected size of the complete file (0 when unknown), bytes per
    // second of the last half-second sample (0 before the first).
    using ProgressHandler = std::function<void(std::int64_t bytes, std::int64_t expectedTotal, double speed)>;

    // The head of each answer as it arrives: the redirect hops followed on the way, then the
    // answer whose body is written, before its first byte.
    using HeadHandler = std::function<void(const URLResponse& head)>;

    // Creates the file when missing and opens it at its end; file errors are thrown.
    FileDownloadSession(std::filesystem::path file, std::int64_t startOffset, ProgressHandler progressHandler,
                        HeadHandler headHandler = {});
    // A transfer still running ends as cancelled, writing and reporting nothing more.
    ~FileDownloadSession();
    FileDownloadSession(const FileDownloadSession&) = delete;
    FileDownloadSession& operator=(const FileDownloadSession&) = delete;

    // Returns the response once the body is in the file. Throws SonatraModelDownloadError
    // httpStatus for any status but 200 and 206 (before a byte is written), the write error,
    // TransportError for network failures and for a body shorter than its announced length, and
    // base::CancellationError when `token` is cancelled. A 200 answer restarts the file at 0, and
    // so does a 206 whose range starts at 0; one whose range starts elsewhere than the resume
    // offset is refused as httpStatus 416.
    // Redirects are followed hop by hop, each a request of its own with the same headers, by the
    // rules of every client of the library (its TransportError for a hop not followed); a 3xx
    // answer that names no Location fails as httpStatus. A request that follows no redirects gets
    // a 3xx answer back as it is, with nothing written.
    QCoro::Task<URLResponse> start(URLRequest request, base::CancellationToken token = {});

private:
    struct Impl;
    static QCoro::Task<URLResponse> exchange(Impl& impl, const URLRequest& request, const base::CancellationToken& token);
    // Shared with a running transfer, which may outlive the session.
    std::shared_ptr<Impl> impl_;
};

}  // namespace sonatra

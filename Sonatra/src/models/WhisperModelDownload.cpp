#include "WhisperModelDownload.h"

#include <sonatra/models/FileDownloadSession.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include "DirectDownloadResume.h"
#include "RepositoryFiles.h"
#include "WhisperModelRecord.h"

#include <base/URL.h>

#include <exception>

namespace sonatra {
namespace {

namespace fs = std::filesystem;

struct WhisperModelPaths {
    fs::path folder;
    fs::path partial;
    fs::path resume;
    std::string file;

    explicit WhisperModelPaths(const CoreWhisperPackage::ModelDownload& request)
        : folder(request.downloadBase / ("openai_whisper-" + request.variant)),
          partial(folder.string() + ".partial"),
          resume(partial.string() + ".resume"),
          file(WhisperModelRecord::fileName(request.variant)) {}

    std::int64_t partialSize() const {
        std::error_code error;
        const auto size = fs::file_size(partial, error);
        return error ? 0 : static_cast<std::int64_t>(size);
    }
    void discardPartial() const {
        RepositoryFiles::removeIgnoringErrors(partial);
        RepositoryFiles::removeIgnoringErrors(resume);
    }
};

base::URL fileURL(const CoreWhisperPackage::ModelDownload& request, const std::string& file) {
    std::string endpoint = request.endpoint;
    while (endpoint.ends_with('/')) endpoint.pop_back();
    const auto url = base::URL::parse(endpoint + "/" + RepositoryFiles::percentEncodedPath(request.repository) + "/resolve/main/" + file);
    if (!url) throw SonatraModelDownloadError::invalidRepositoryID(request.repository);
    return *url;
}

// One request, resumed where the partial file ends when its validator allows; what its answers
// promised and named.
QCoro::Task<DirectDownloadHeads> transferOnce(const WhisperModelPaths& paths, base::URL url, CoreWhisperPackage::FractionHandler progress,
                                              base::CancellationToken token) {
    std::int64_t offset = paths.partialSize();
    DirectDownloadResume kept = DirectDownloadResume::read(paths.resume);
    if (offset >= 1 && !kept.validator) {
        // Nothing shows these bytes are still the beginning of the file the server has.
        paths.discardPartial();
        offset = 0;
        kept = {};
    }
    URLRequest request{.url = std::move(url)};
    if (offset >= 1) {
        request.setValue("bytes=" + std::to_string(offset) + "-", "Range");
        request.setValue(*kept.validator, "If-Range");
    }
    DirectDownloadHeads heads{.recordFile = paths.resume, .offset = offset, .kept = kept};
    FileDownloadSession session(
        paths.partial, offset,
        [progress](std::int64_t bytes, std::int64_t total, double) {
            if (progress && total >= 1) progress(std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total)));
        },
        [&heads](const URLResponse& head) { heads.record(head); });
    auto starting = session.start(std::move(request), token);
    co_await std::move(starting);
    co_return heads;
}

// Returns the record of the whole file; discards it and throws archiveExtractionFailed when it
// is not the size promised or not the file the digest names.
QCoro::Task<WhisperModelRecord> requireWholeFile(const WhisperModelPaths& paths, DirectDownloadHeads outcome) {
    try {
        const std::int64_t size = paths.partialSize();
        if (outcome.expectedSize && size != *outcome.expectedSize) throw SonatraModelDownloadError::archiveExtractionFailed(paths.file);
        if (outcome.sha256) {
            auto verifying = RepositoryFiles::verifySHA256(paths.partial, *outcome.sha256, paths.file);
            co_await std::move(verifying);
            co_return WhisperModelRecord{paths.file, size, *outcome.sha256};
        }
        auto hashing = RepositoryFiles::sha256Of(paths.partial);
        std::string digest = co_await std::move(hashing);
        co_return WhisperModelRecord{paths.file, size, std::move(digest)};
    } catch (const base::CancellationError&) {
        throw;
    } catch (...) {
        paths.discardPartial();
        throw;
    }
}

void install(const WhisperModelPaths& paths, const WhisperModelRecord& record) {
    RepositoryFiles::removeIgnoringErrors(paths.folder);
    fs::create_directories(paths.folder);
    fs::rename(paths.partial, paths.folder / record.file);
    record.write(paths.folder);
    RepositoryFiles::removeIgnoringErrors(paths.resume);
}

}  // namespace

QCoro::Task<fs::path> downloadWhisperModel(CoreWhisperPackage::ModelDownload request, CoreWhisperPackage::FractionHandler progress,
                                           base::CancellationToken token) {
    const WhisperModelPaths paths(request);
    const base::URL url = fileURL(request, paths.file);
    fs::create_directories(request.downloadBase);
    for (bool restartAllowed = true;; restartAllowed = false) {
        try {
            auto transferring = transferOnce(paths, url, progress, token);
            const DirectDownloadHeads outcome = co_await std::move(transferring);
            token.checkCancellation();
            auto checking = requireWholeFile(paths, outcome);
            const WhisperModelRecord record = co_await std::move(checking);
            install(paths, record);
            co_return paths.folder;
        } catch (const SonatraModelDownloadError& error) {
            // A refused range: the server's file is not the one these bytes began; once more from 0.
            if (!restartAllowed || error != SonatraModelDownloadError::httpStatus(416)) throw;
        }
        paths.discardPartial();
    }
}

}  // namespace sonatra

#pragma once

#include <sonatra/models/MLXModelDownloading.h>

#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <platform/Scheduler.h>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sonatra {

// What both repository downloads (the hubs and ModelScope) share: which files they take, where
// a file may land, how a listed digest is checked.
namespace RepositoryFiles {

// `text` percent-encoded with the characters a URL path allows ("/" among them) left as they are.
std::string percentEncodedPath(std::string_view text);
// "*" stands for any run of characters, every other character for itself; case-sensitive.
bool matchesGlob(std::string_view name, std::string_view pattern);
// A repository file is taken when its name does not begin with ".", and either matches an extra
// pattern of the engine type or has one of the weight, configuration and text extensions.
bool isChosen(keelbase::LocalTranscriptionEngineType engineType, std::string_view path);
// `path` under `folder`; none when it would lie outside it (absolute, or climbing out with "..").
std::optional<std::filesystem::path> placeInside(const std::filesystem::path& folder, std::string_view path);
// The file's SHA-256 in lower-case hex, read on a worker thread; throws when it cannot be read.
QCoro::Task<std::string> sha256Of(std::filesystem::path file);
// Throws archiveExtractionFailed with `modelID` unless the file's SHA-256 is `expectedHex`
// (either letter case). The file is read on a worker thread.
QCoro::Task<void> verifySHA256(std::filesystem::path file, std::string expectedHex, std::string modelID);
// Throws archiveExtractionFailed with the model's id unless the folder holds a complete model.
void requireCompleteModel(const keelbase::LocalTranscriptionModelDescriptor& descriptor, const std::filesystem::path& folder);
// Replaces `destination` with `folder`, creating the destination's parent first.
void moveIntoPlace(const std::filesystem::path& folder, const std::filesystem::path& destination);
void removeIgnoringErrors(const std::filesystem::path& path);

}  // namespace RepositoryFiles

// The one progress object of a repository download: bytes of every chosen file, or the
// descriptor's size when the listing gives none; the completed count never passes the total.
// Within one file, reports come at most every 0.1 s.
class RepositoryDownloadProgress {
public:
    RepositoryDownloadProgress(std::int64_t chosenBytes, const keelbase::LocalTranscriptionModelDescriptor& descriptor,
                               MLXModelDownloading::ProgressHandler handler);

    void publish() const;
    void beginFile();
    // Raises the completed count; reports unless the file reported less than 0.1 s ago.
    void advance(std::int64_t bytes);
    // Raises the completed count without a report.
    void raise(std::int64_t bytes);
    void complete();

private:
    DownloadProgress progress_;
    MLXModelDownloading::ProgressHandler handler_;
    std::optional<platform::Duration> lastFileReport_;
};

}  // namespace sonatra

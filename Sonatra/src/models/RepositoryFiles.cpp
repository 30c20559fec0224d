#include "RepositoryFiles.h"

#include <sonatra/models/SonatraModelDownloadError.h>

#include "runtime/OnQueue.h"

#include <base/Text.h>

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionEngineType;

constexpr platform::Duration fileReportInterval{0.1};

std::span<const std::string_view> extraPatterns(LocalTranscriptionEngineType engineType) {
    static constexpr std::array<std::string_view, 3> senseVoice{"*.mvn", "*.model", "tokenizer*"};
    static constexpr std::array<std::string_view, 1> cohere{"*.model"};
    if (engineType == LocalTranscriptionEngineType::senseVoice) return senseVoice;
    if (engineType == LocalTranscriptionEngineType::cohere) return cohere;
    return {};
}

std::string fileSHA256(const fs::path& file) {
    QFile input(QString::fromStdString(file.string()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!input.open(QIODevice::ReadOnly) || !hash.addData(&input))
        throw base::Error("POSIX", EIO, "The downloaded file " + file.filename().string() + " could not be read.");
    return hash.result().toHex().toStdString();
}

}  // namespace

std::string RepositoryFiles::percentEncodedPath(std::string_view text) {
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return QUrl::toPercentEncoding(decoded, "/!$&'()*+,;=:@").toStdString();
}

bool RepositoryFiles::matchesGlob(std::string_view name, std::string_view pattern) {
    // The usual backtracking match over the last "*" seen.
    std::size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool RepositoryFiles::isChosen(LocalTranscriptionEngineType engineType, std::string_view path) {
    const fs::path file(path);
    const std::string name = file.filename().string();
    if (name.empty() || name.front() == '.') return false;
    const auto patterns = extraPatterns(engineType);
    if (std::any_of(patterns.begin(), patterns.end(), [&](std::string_view pattern) { return matchesGlob(name, pattern); })) return true;
    static constexpr std::array<std::string_view, 4> extensions{".safetensors", ".json", ".txt", ".wav"};
    const std::string extension = base::lowercased(file.extension().string());
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::optional<fs::path> RepositoryFiles::placeInside(const fs::path& folder, std::string_view path) {
    const fs::path base = folder.lexically_normal();
    const fs::path joined = (folder / fs::path(path)).lexically_normal();
    const fs::path relative = joined.lexically_relative(base);
    if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
    return joined;
}

QCoro::Task<std::string> RepositoryFiles::sha256Of(fs::path file) {
    static auto* queue = new platform::SerialQueue("com.mirelune.Sonatra.ModelDigests");
    auto work = [file] { return fileSHA256(file); };
    auto queued = onQueue(*queue, std::move(work));
    co_return co_await std::move(queued);
}

QCoro::Task<void> RepositoryFiles::verifySHA256(fs::path file, std::string expectedHex, std::string modelID) {
    auto hashing = sha256Of(std::move(file));
    const std::string actual = co_await std::move(hashing);
    if (actual != base::lowercased(expectedHex)) throw SonatraModelDownloadError::archiveExtractionFailed(modelID);
}

void RepositoryFiles::requireCompleteModel(const keelbase::LocalTranscriptionModelDescriptor& descriptor, const fs::path& folder) {
    if (!MLXModelDownloadSupport::isModelInstalled(descriptor, folder)) throw SonatraModelDownloadError::archiveExtractionFailed(descriptor.id);
}

void RepositoryFiles::moveIntoPlace(const fs::path& folder, const fs::path& destination) {
    fs::create_directories(destination.parent_path());
    fs::remove_all(destination);
    fs::rename(folder, destination);
}

void RepositoryFiles::removeIgnoringErrors(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

RepositoryDownloadProgress::RepositoryDownloadProgress(std::int64_t chosenBytes, const keelbase::LocalTranscriptionModelDescriptor& descriptor,
                                                       MLXModelDownloading::ProgressHandler handler)
    : handler_(std::move(handler)) {
    progress_.totalUnitCount = chosenBytes >= 1 ? chosenBytes : descriptor.estimatedDownloadBytes();
}

void RepositoryDownloadProgress::publish() const {
    if (handler_) handler_(progress_);
}

void RepositoryDownloadProgress::beginFile() { lastFileReport_.reset(); }

void RepositoryDownloadProgress::raise(std::int64_t bytes) {
    progress_.completedUnitCount = std::min(progress_.totalUnitCount, progress_.completedUnitCount + std::max<std::int64_t>(0, bytes));
}

void RepositoryDownloadProgress::advance(std::int64_t bytes) {
    raise(bytes);
    const platform::Duration now = platform::Scheduler::shared().uptime();
    if (lastFileReport_ && now - *lastFileReport_ < fileReportInterval) return;
    lastFileReport_ = now;
    publish();
}

void RepositoryDownloadProgress::complete() {
    progress_.completedUnitCount = progress_.totalUnitCount;
    publish();
}

}  // namespace sonatra

#include <sonatra/models/TranscriptionModelManager.h>

#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/models/FileDownloadSession.h>
#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include "FileErrors.h"
#include "runtime/OnQueue.h"
#include "RepositoryFiles.h"
#include "TranscriptionModelManagerImpl.h"

#include <base/ByteCountFormatter.h>
#include <base/Text.h>
#include <base/Utf8.h>

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <thread>

#include <sys/statvfs.h>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;
using State = keelbase::LocalTranscriptionModelState;

bool namesTarGZ(const std::string& text) {
    const std::string lower = base::lowercased(text);
    return lower.ends_with(".tar.gz") || lower.ends_with(".tgz");
}

// Neither gets -P, so members with absolute paths or ".." stay inside the scratch folder.
QStringList unpackArguments(bool tarGZ, const fs::path& archive, const fs::path& scratch) {
    const QString archivePath = QString::fromStdString(archive.string());
    const QString scratchPath = QString::fromStdString(scratch.string());
    if (tarGZ) return {QStringLiteral("-xzf"), archivePath, QStringLiteral("-C"), scratchPath};
    return {QStringLiteral("-x"), QStringLiteral("-f"), archivePath, QStringLiteral("-C"), scratchPath};
}

// A model folder is read by engines that follow links, so a link out of it would hand them any
// file of the user's (and deleting the model would not remove what it points at).
void refuseLinksLeaving(const fs::path& folder) {
    const fs::path inside = fs::canonical(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_symlink()) continue;
        const fs::path target = fs::weakly_canonical(entry.path().parent_path() / fs::read_symlink(entry.path()));
        const auto [end, unused] = std::mismatch(inside.begin(), inside.end(), target.begin(), target.end());
        if (end != inside.end())
            throw SonatraModelDownloadError::archiveExtractionFailed("The archive holds a link that points outside it: " +
                                                                     entry.path().lexically_relative(folder).string());
    }
}

// A download that cannot fit fails before it starts, saying what it needs and what is free,
// rather than filling the disk and failing halfway.
void requireFreeSpace(const fs::path& folder, std::int64_t needed) {
    struct statvfs status {};
    if (needed <= 0 || ::statvfs(folder.c_str(), &status) != 0) return;
    const auto available = static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
    if (available >= needed) return;
    throw base::Error("POSIX", ENOSPC,
                      "There is not enough free space for the model: " + base::formatByteCount(needed) + " needed, " +
                          base::formatByteCount(available) + " free.");
}

void appendToFile(const fs::path& path, const base::Bytes& body) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    if (!out) throw base::Error("POSIX", EIO, "The downloaded body could not be written.");
}

}  // namespace

State TranscriptionModelManager::Impl::report(const Descriptor& d, std::int64_t bytes, std::optional<double> progress,
                                              std::optional<double> speed) const {
    State result = State::missing(d.id, finalPath(d).string());
    result.isDownloading = true;
    result.partialSize = bytes;
    result.downloadProgress = progress;
    result.downloadSpeed = speed;
    return result;
}

QCoro::Task<State> TranscriptionModelManager::Impl::performDownload(std::string modelID, ProgressHandler progress,
                                                                    base::CancellationToken token) {
    const auto self = shared_from_this();
    co_await untilNoInstallation();
    prepareStorageNow();
    const Descriptor* found = descriptor(modelID);
    if (!found) throw SonatraModelDownloadError::unknownModel(modelID);
    const Descriptor d = *found;
    if (d.engineType == LocalTranscriptionEngineType::coreWhisper) {
        auto downloadingCoreWhisperModel = downloadCoreWhisperModel(d, std::move(progress), token);
        co_return co_await std::move(downloadingCoreWhisperModel);
    }
    if (d.artifactFormat == LocalTranscriptionArtifactFormat::mlxCheckpointDirectory) {
        auto downloadingMLXModel = downloadMLXModel(d, std::move(progress), token);
        co_return co_await std::move(downloadingMLXModel);
    }
    auto downloadingDirect = downloadDirect(d, std::move(progress), token);
    co_return co_await std::move(downloadingDirect);
}

QCoro::Task<State> TranscriptionModelManager::Impl::downloadDirect(Descriptor d, ProgressHandler progress, base::CancellationToken token) {
    const auto self = shared_from_this();
    if (!d.downloadURL) throw SonatraModelDownloadError::missingDownloadURL(d.id);
    std::vector<base::URL> candidates;
    for (const auto source : HuggingFaceDownloadEndpoints::downloadSources(*defaults)) {
        if (source == keelbase::ModelDownloadSource::modelScope) continue;
        const auto url = HuggingFaceDownloadEndpoints::rewriting(d.downloadURL, source);
        if (url && std::find(candidates.begin(), candidates.end(), *url) == candidates.end()) candidates.push_back(*url);
    }
    if (candidates.empty()) throw SonatraModelDownloadError::missingDownloadURL(d.id);
    requireFreeSpace(root, d.estimatedDownloadBytes() - partialSize(d));

    for (std::size_t index = 0; index < candidates.size(); ++index) {
        bool restartAllowed = true;
        while (true) {
            std::int64_t offset = partialSize(d);
            DirectDownloadResume kept = DirectDownloadResume::read(resumePath(d));
            if (offset >= 1 && !kept.validator) {
                // Nothing shows these bytes are still the beginning of the file the server has.
                discardPartial(d);
                offset = 0;
                kept = {};
            }
            URLRequest request{.url = candidates[index]};
            if (offset >= 1) {
                request.setValue("bytes=" + std::to_string(offset) + "-", "Range");
                request.setValue(*kept.validator, "If-Range");
            }
            if (progress) progress(report(d, offset, fraction(offset, d.estimatedDownloadBytes()), std::nullopt));
            std::exception_ptr failure;
            bool restart = false;
            try {
                auto transferring = transfer(d, request, offset, kept, progress, token);
                const auto expectedSize = co_await std::move(transferring);
                token.checkCancellation();
                co_await requireWholeFile(d, expectedSize);
            } catch (const base::CancellationError&) {
                throw base::CancellationError();
            } catch (const SonatraModelDownloadError& error) {
                // A refused range, or resumed bytes that do not make the whole file: once more from byte 0.
                restart = error == SonatraModelDownloadError::httpStatus(416) ||
                          (offset >= 1 && error.kind() == SonatraModelDownloadError::Case::archiveExtractionFailed);
                failure = std::current_exception();
            } catch (...) {
                failure = std::current_exception();
            }
            if (!failure) {
                std::error_code ignored;
                fs::remove(resumePath(d), ignored);
                if (d.isDirectory) {
                    auto installingDirectoryArchive = installDirectoryArchive(partialPath(d), d, token);
                    co_await std::move(installingDirectoryArchive);
                } else {
                    fs::rename(partialPath(d), finalPath(d));  // replaces an installed file in one step
                }
                co_return state(d);
            }
            if (restart && restartAllowed) {
                discardPartial(d);
                restartAllowed = false;
                continue;
            }
            if (index + 1 == candidates.size()) std::rethrow_exception(failure);
            break;
        }
    }
    throw SonatraModelDownloadError::missingDownloadURL(d.id);
}

QCoro::Task<std::optional<std::int64_t>> TranscriptionModelManager::Impl::transfer(const Descriptor& d, URLRequest request,
                                                                                   std::int64_t offset, DirectDownloadResume kept,
                                                                                   const ProgressHandler& progress,
                                                                                   base::CancellationToken token) {
    const std::int64_t estimate = d.estimatedDownloadBytes();
    // The digest may come on a hop (the hub's answer that sends the client on to its file store),
    // the validator only from the answer whose body is written.
    DirectDownloadHeads heads{.recordFile = resumePath(d), .offset = offset, .kept = kept};
    const auto recordHead = [&heads](const URLResponse& head) { heads.record(head); };
    if (dynamic_cast<URLSessionSonatraHTTPClient*>(httpClient.get())) {
        std::weak_ptr<const Impl> weak = weak_from_this();
        FileDownloadSession session(
            partialPath(d), offset,
            [weak, d, progress, estimate](std::int64_t bytes, std::int64_t total, double speed) {
                const auto impl = weak.lock();
                if (!impl || !progress) return;
                progress(impl->report(d, bytes, fraction(bytes, total >= 1 ? total : estimate), speed));
            },
            recordHead);
        auto starting = session.start(std::move(request), token);
        co_await std::move(starting);
        co_return heads.expectedSize;
    }
    auto exchange = httpClient->data(request, token);
    const HTTPResult result = co_await std::move(exchange);
    token.checkCancellation();
    const int status = result.response.statusCode.value_or(200);
    if (status != 200 && status != 206) throw SonatraModelDownloadError::httpStatus(status);
    const std::int64_t length = result.response.expectedContentLength.value_or(0);
    std::int64_t expected = length >= 1 ? length : estimate;
    const auto resumesHere = resumesAt(result.response, offset);
    if (!resumesHere) throw SonatraModelDownloadError::httpStatus(416);
    const bool resumed = *resumesHere;
    if (resumed) expected += offset;
    else if (somethingAt(partialPath(d))) fs::remove(partialPath(d));
    recordHead(result.response);
    if (somethingAt(partialPath(d))) appendToFile(partialPath(d), result.body);
    else writeFileAtomically(partialPath(d), result.body);
    const std::int64_t bytes = (resumed ? offset : 0) + static_cast<std::int64_t>(result.body.size());
    if (progress) progress(report(d, bytes, fraction(bytes, expected > 0 ? expected : estimate), std::nullopt));
    co_return heads.expectedSize;
}

QCoro::Task<void> TranscriptionModelManager::Impl::requireWholeFile(const Descriptor& d, std::optional<std::int64_t> expectedSize) {
    const auto self = shared_from_this();
    const DirectDownloadResume kept = DirectDownloadResume::read(resumePath(d));
    try {
        if (expectedSize && partialSize(d) != *expectedSize) throw SonatraModelDownloadError::archiveExtractionFailed(d.id);
        if (kept.sha256) {
            auto verifying = RepositoryFiles::verifySHA256(partialPath(d), *kept.sha256, d.id);
            co_await std::move(verifying);
        }
    } catch (...) {
        discardPartial(d);
        throw;
    }
}

void TranscriptionModelManager::Impl::publishCoreWhisperDownloadProgress(const Descriptor& d, double value, const ProgressHandler& progress) const {
    if (!progress) return;
    const double clamped = std::isnan(value) || value < 0 ? 0.0 : std::min(value, 1.0);
    const std::int64_t estimate = d.estimatedDownloadBytes();
    const auto bytes = static_cast<std::int64_t>(clamped * static_cast<double>(estimate));
    progress(report(d, bytes, fraction(bytes, estimate), std::nullopt));
}

QCoro::Task<State> TranscriptionModelManager::Impl::downloadCoreWhisperModel(Descriptor d, ProgressHandler progress,
                                                                             base::CancellationToken token) {
    const auto self = shared_from_this();
    if (isModelInstalled(d)) co_return state(d);
    requireFreeSpace(root, d.estimatedDownloadBytes() - partialSize(d));
    if (progress) progress(report(d, partialSize(d), fraction(partialSize(d), d.estimatedDownloadBytes()), std::nullopt));
    std::weak_ptr<const Impl> weak = weak_from_this();
    CoreWhisperPackage::FractionHandler handler = [weak, d, progress](double value) {
        if (const auto impl = weak.lock()) impl->publishCoreWhisperDownloadProgress(d, value, progress);
    };
    auto downloading = CoreWhisperModelSupport::download(coreWhisperPackage, d, root, std::move(handler), *defaults, token);
    const fs::path downloaded = co_await std::move(downloading);
    if (downloaded.lexically_normal() != finalPath(d).lexically_normal()) {
        if (somethingAt(finalPath(d))) fs::remove_all(finalPath(d));
        fs::create_directories(finalPath(d).parent_path());
        fs::rename(downloaded, finalPath(d));
    }
    co_return state(d);
}

QCoro::Task<State> TranscriptionModelManager::Impl::downloadMLXModel(Descriptor d, ProgressHandler progress, base::CancellationToken token) {
    const auto self = shared_from_this();
    if (isModelInstalled(d)) co_return state(d);
    const std::int64_t estimate = d.estimatedDownloadBytes();
    if (progress) progress(report(d, 0, fraction(0, estimate), std::nullopt));
    std::weak_ptr<const Impl> weak = weak_from_this();
    MLXModelDownloading::ProgressHandler handler = [weak, d, progress, estimate](const DownloadProgress& object) {
        const auto impl = weak.lock();
        if (!impl || !progress) return;
        const auto divisor = std::max<std::int64_t>({object.totalUnitCount, estimate, 1});
        const double done = object.fractionCompleted();
        const double fractionDone = std::isfinite(done) && done > 0 ? std::min(done, 1.0) : 0.0;
        const auto bytes = static_cast<std::int64_t>(std::round(fractionDone * static_cast<double>(divisor)));
        progress(impl->report(d, bytes, fraction(bytes, divisor), std::nullopt));
    };
    auto downloadingModel = mlxDownloader->downloadModel(d, finalPath(d), std::move(handler), token);
    co_await std::move(downloadingModel);
    co_return state(d);
}

QCoro::Task<void> TranscriptionModelManager::Impl::installDirectoryArchive(fs::path archive, Descriptor d, base::CancellationToken token) {
    const auto self = shared_from_this();
    co_await untilNoInstallation();
    const auto gate = std::make_shared<Gate>();
    installation = gate;
    struct Opening {
        std::shared_ptr<Gate> gate;
        ~Opening() { gate->open(); }
    } opening{gate};

    const fs::path scratch = extractingPath(d);
    if (somethingAt(scratch)) fs::remove_all(scratch);
    fs::create_directories(scratch);
    try {
        const bool tarGZ = namesTarGZ(d.filename) || (d.downloadURL && namesTarGZ(d.downloadURL->path()));
        auto unpacking = extract(tarGZ ? tools.tar : tools.bsdtar, unpackArguments(tarGZ, archive, scratch));
        co_await std::move(unpacking);
        token.checkCancellation();
        refuseLinksLeaving(scratch);
        if (somethingAt(finalPath(d))) fs::remove_all(finalPath(d));
        fs::rename(scratch, finalPath(d));
        fs::remove(archive);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
        throw;
    }
}

namespace {

struct ExtractionOutcome {
    bool started = false;
    std::string launchError;
    bool succeeded = false;
    QByteArray errorOutput;
};

// Blocking, on a thread of its own: the tool runs as long as the archive takes.
ExtractionOutcome runExtraction(const fs::path& tool, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.start(QString::fromStdString(tool.string()), arguments);
    if (!process.waitForStarted(-1)) return {false, process.errorString().toStdString(), false, {}};
    process.waitForFinished(-1);
    return {true, {}, process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, process.readAllStandardError()};
}

}  // namespace

QCoro::Task<void> TranscriptionModelManager::Impl::extract(fs::path tool, QStringList arguments) {
    QCoro::Task<ExtractionOutcome> extracting = onPosted([](auto job) { std::thread(std::move(job)).detach(); },
                                                         [tool, arguments] { return runExtraction(tool, arguments); });
    const ExtractionOutcome outcome = co_await std::move(extracting);
    if (!outcome.started)
        throw base::Error("QProcess", QProcess::FailedToStart, "The tool " + tool.string() + " could not be started: " + outcome.launchError);
    if (outcome.succeeded) co_return;
    const std::string_view raw(outcome.errorOutput.constData(), static_cast<std::size_t>(outcome.errorOutput.size()));
    throw SonatraModelDownloadError::archiveExtractionFailed(SecretRedactor::redact(base::isValidUtf8(raw) ? raw : std::string_view()));
}

}  // namespace sonatra

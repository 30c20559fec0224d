#include <sonatra/models/TranscriptionModelManager.h>

#include <sonatra/models/CoreWhisperModelSupport.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include "TranscriptionModelManagerImpl.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionArtifactFormat;
using keelbase::LocalTranscriptionEngineType;

// Models that earlier catalogues installed and the current one no longer lists.
constexpr std::array<const char*, 4> obsoleteModelNames{"sense-voice-int8", "parakeet-tdt-0.6b-v2-int8", "parakeet-tdt-0.6b-v3-int8",
                                                        "cohere-int8"};

// Every path of a model is the root joined with its file name, so a name that is not one plain
// component ("/", ".", "..") would reach outside the root or take the root itself.
void requirePlainFileNames(const std::vector<keelbase::LocalTranscriptionModelDescriptor>& descriptors) {
    for (const auto& d : descriptors) {
        const fs::path name(d.filename);
        if (d.filename.empty() || d.filename.find('/') != std::string::npos || d.filename.find('\0') != std::string::npos ||
            name == "." || name == "..")
            throw std::invalid_argument("The model " + d.id + " names its file \"" + d.filename + "\", which is not a plain file name.");
    }
}

}  // namespace

TranscriptionModelManager::TranscriptionModelManager(fs::path rootDirectory, std::vector<keelbase::LocalTranscriptionModelDescriptor> descriptors,
                                                     std::shared_ptr<SonatraHTTPClient> httpClient,
                                                     std::shared_ptr<MLXModelDownloading> mlxDownloader,
                                                     std::shared_ptr<CoreWhisperPackage> coreWhisperPackage, platform::UserDefaults& defaults,
                                                     ArchiveTools tools)
    : impl_(std::make_shared<Impl>()) {
    requirePlainFileNames(descriptors);
    impl_->root = std::move(rootDirectory);
    impl_->descriptors = std::move(descriptors);
    impl_->httpClient = std::move(httpClient);
    impl_->mlxDownloader = std::move(mlxDownloader);
    impl_->coreWhisperPackage = std::move(coreWhisperPackage);
    impl_->defaults = &defaults;
    impl_->tools = std::move(tools);
}

TranscriptionModelManager::~TranscriptionModelManager() {
    for (const auto& [id, download] : impl_->activeDownloads) download->token.cancel();
}

const TranscriptionModelManager::Impl::Descriptor* TranscriptionModelManager::Impl::descriptor(const std::string& modelID) const {
    const auto found = std::find_if(descriptors.begin(), descriptors.end(), [&](const Descriptor& d) { return d.id == modelID; });
    return found == descriptors.end() ? nullptr : &*found;
}

QCoro::Task<void> TranscriptionModelManager::Impl::untilNoInstallation() {
    while (installation && !installation->isOpen()) {
        const std::shared_ptr<Gate> running = installation;
        co_await running->wait();
    }
}

void TranscriptionModelManager::Impl::prepareStorageNow() {
    fs::create_directories(root);
    cleanupObsoleteModels();
    cleanupInterruptedExtractionsNow();
}

void TranscriptionModelManager::Impl::cleanupObsoleteModels() {
    for (const char* name : obsoleteModelNames)
        for (const std::string suffix : {"", ".partial", ".partial.resume", ".extracting"}) removeIfPresent(root / (name + suffix));
}

void TranscriptionModelManager::Impl::cleanupInterruptedExtractionsNow() {
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().ends_with(".extracting")) leftovers.push_back(it->path());
    if (error) return;
    for (const fs::path& leftover : leftovers) fs::remove_all(leftover);
}

bool TranscriptionModelManager::Impl::somethingAt(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found && !ignored;
}

void TranscriptionModelManager::Impl::removeIfPresent(const fs::path& path) {
    if (somethingAt(path)) fs::remove_all(path);
}

void TranscriptionModelManager::Impl::discardPartial(const Descriptor& d) const {
    std::error_code ignored;
    fs::remove(partialPath(d), ignored);
    fs::remove(resumePath(d), ignored);
}

std::int64_t TranscriptionModelManager::Impl::partialSize(const Descriptor& d) const {
    std::error_code error;
    const auto size = fs::file_size(partialPath(d), error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

bool TranscriptionModelManager::Impl::isModelInstalled(const Descriptor& d) const {
    if (d.artifactFormat == LocalTranscriptionArtifactFormat::systemSpeech) return true;
    if (d.engineType == LocalTranscriptionEngineType::coreWhisper) return CoreWhisperModelSupport::isModelInstalled(finalPath(d));
    if (d.artifactFormat == LocalTranscriptionArtifactFormat::mlxCheckpointDirectory)
        return MLXModelDownloadSupport::isModelInstalled(d, finalPath(d));
    return somethingAt(finalPath(d));
}

std::optional<double> TranscriptionModelManager::Impl::fraction(std::int64_t bytes, std::int64_t total) {
    if (total < 1) return std::nullopt;
    return std::min(1.0, static_cast<double>(bytes) / static_cast<double>(total));
}

TranscriptionModelManager::Impl::State TranscriptionModelManager::Impl::state(const Descriptor& d) const {
    State result = State::missing(d.id, finalPath(d).string());
    if (d.artifactFormat == LocalTranscriptionArtifactFormat::systemSpeech) {
        result.isDownloaded = true;
        result.downloadPath.reset();
        return result;
    }
    result.isDownloaded = isModelInstalled(d);
    result.isDownloading = somethingAt(partialPath(d));
    result.isExtracting = somethingAt(extractingPath(d));
    result.partialSize = partialSize(d);
    if (result.partialSize >= 1) result.downloadProgress = fraction(result.partialSize, d.estimatedDownloadBytes());
    return result;
}

QCoro::Task<void> TranscriptionModelManager::prepareStorage() {
    co_await impl_->untilNoInstallation();
    impl_->prepareStorageNow();
}

QCoro::Task<LocalTranscriptionModelManagerSnapshot> TranscriptionModelManager::snapshot() {
    const auto impl = impl_;
    co_await impl->untilNoInstallation();
    impl->prepareStorageNow();
    LocalTranscriptionModelManagerSnapshot result{base::URL::fileURL(impl->root), {}};
    for (const auto& d : impl->descriptors) {
        auto modelState = impl->state(d);
        modelState.isDownloading = impl->activeDownloads.contains(d.id);
        result.states.emplace(d.id, std::move(modelState));
    }
    co_return result;
}

QCoro::Task<void> TranscriptionModelManager::deleteModel(std::string modelID) {
    const auto impl = impl_;
    co_await impl->untilNoInstallation();
    const auto* d = impl->descriptor(modelID);
    if (!d) co_return;
    for (const fs::path& path : {impl->finalPath(*d), impl->partialPath(*d), impl->resumePath(*d), impl->extractingPath(*d)})
        Impl::removeIfPresent(path);
}

QCoro::Task<void> TranscriptionModelManager::cleanupInterruptedExtractions() {
    co_await impl_->untilNoInstallation();
    impl_->cleanupInterruptedExtractionsNow();
}

void TranscriptionModelManager::cancelDownload(const std::string& modelID) {
    if (const auto found = impl_->activeDownloads.find(modelID); found != impl_->activeDownloads.end()) found->second->token.cancel();
}

bool TranscriptionModelManager::isDownloadingActive(const std::string& modelID) const { return impl_->activeDownloads.contains(modelID); }

std::optional<fs::path> TranscriptionModelManager::finalURL(const std::string& modelID) const {
    const auto* d = impl_->descriptor(modelID);
    if (!d) return std::nullopt;
    return impl_->finalPath(*d);
}

keelbase::LocalTranscriptionModelState TranscriptionModelManager::state(const keelbase::LocalTranscriptionModelDescriptor& d) const {
    return impl_->state(d);
}

bool TranscriptionModelManager::isModelInstalled(const keelbase::LocalTranscriptionModelDescriptor& d) const {
    return impl_->isModelInstalled(d);
}

std::int64_t TranscriptionModelManager::partialSize(const keelbase::LocalTranscriptionModelDescriptor& d) const {
    return impl_->partialSize(d);
}

QCoro::Task<TranscriptionModelManager::Impl::State> TranscriptionModelManager::Impl::join(std::shared_ptr<ActiveDownload> download) {
    co_await download->done.wait();
    if (download->error) std::rethrow_exception(download->error);
    Impl::State result = *download->result;  // a copy: QCoro moves from what co_return names
    co_return result;
}

QCoro::Task<keelbase::LocalTranscriptionModelState> TranscriptionModelManager::downloadModel(std::string modelID, ProgressHandler progress) {
    const auto impl = impl_;
    if (const auto running = impl->activeDownloads.find(modelID); running != impl->activeDownloads.end()) {
        auto joining = Impl::join(running->second);
        co_return co_await std::move(joining);
    }
    const auto download = std::make_shared<Impl::ActiveDownload>();
    impl->activeDownloads.emplace(modelID, download);
    try {
        auto performingDownload = impl->performDownload(modelID, std::move(progress), download->token);
        download->result = co_await std::move(performingDownload);
    } catch (...) {
        download->error = std::current_exception();
    }
    impl->activeDownloads.erase(modelID);
    download->done.open();
    if (download->error) std::rethrow_exception(download->error);
    Impl::State result = *download->result;  // a copy: QCoro moves from what co_return names
    co_return result;
}

QCoro::Task<void> TranscriptionModelManager::installDirectoryArchive(fs::path archive, keelbase::LocalTranscriptionModelDescriptor d,
                                                                     base::CancellationToken token) {
    auto installingDirectoryArchive = impl_->installDirectoryArchive(std::move(archive), std::move(d), std::move(token));
    co_await std::move(installingDirectoryArchive);
}

}  // namespace sonatra

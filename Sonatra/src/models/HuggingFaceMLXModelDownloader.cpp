#include <sonatra/models/HuggingFaceMLXModelDownloader.h>

#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include "HuggingFaceHubClient.h"
#include "RepositoryFiles.h"

#include <platform/Keychain.h>

#include <QtGlobal>

namespace sonatra {
namespace {

namespace fs = std::filesystem;
using keelbase::LocalTranscriptionModelDescriptor;
using keelbase::ModelDownloadSource;

// "<parent>/.huggingface/<name>", removed when the attempt ends, and ".huggingface" with it
// once no other download uses it.
class HubCacheFolder {
public:
    explicit HubCacheFolder(const fs::path& destination)
        : root_(destination.parent_path() / ".huggingface"), folder_(root_ / destination.filename()) {}
    ~HubCacheFolder() {
        RepositoryFiles::removeIgnoringErrors(folder_);
        std::error_code ignored;
        fs::remove(root_, ignored);  // fails while another download's folder is in it
    }
    HubCacheFolder(const HubCacheFolder&) = delete;
    HubCacheFolder& operator=(const HubCacheFolder&) = delete;

    const fs::path& path() const { return folder_; }

private:
    fs::path root_;
    fs::path folder_;
};

QCoro::Task<void> downloadFromHub(LocalTranscriptionModelDescriptor descriptor, fs::path destination, base::URL hubBaseURL,
                                  std::optional<std::string> token, MLXModelDownloading::ProgressHandler progress,
                                  base::CancellationToken cancel) {
    if (!descriptor.mlxRepositoryID) throw SonatraModelDownloadError::missingRepositoryID(descriptor.id);
    const std::string repositoryID = *descriptor.mlxRepositoryID;
    if (!HuggingFaceHubClient::isValidRepositoryID(repositoryID)) throw SonatraModelDownloadError::invalidRepositoryID(repositoryID);
    const HubCacheFolder cache(destination);
    RepositoryFiles::removeIgnoringErrors(cache.path());
    fs::create_directories(cache.path());

    HuggingFaceHubClient client(std::move(hubBaseURL), std::move(token));
    auto listingFiles = client.listFiles(repositoryID, cancel);
    std::vector<HuggingFaceHubTreeEntry> chosen = co_await std::move(listingFiles);
    std::erase_if(chosen, [&](const HuggingFaceHubTreeEntry& entry) {
        return entry.type != "file" || entry.path.empty() || !RepositoryFiles::isChosen(descriptor.engineType, entry.path);
    });
    if (chosen.empty()) throw SonatraModelDownloadError::invalidRepositoryID(repositoryID);
    std::int64_t total = 0;
    for (const auto& entry : chosen) total += std::max<std::int64_t>(0, entry.size.value_or(0));
    RepositoryDownloadProgress object(total, descriptor, std::move(progress));
    object.publish();
    for (const HuggingFaceHubTreeEntry& entry : chosen) {
        cancel.checkCancellation();
        const auto local = RepositoryFiles::placeInside(cache.path(), entry.path);
        if (!local) continue;
        fs::create_directories(local->parent_path());
        object.beginFile();
        std::int64_t counted = 0;
        const FileDownloadSession::ProgressHandler fileProgress = [&object, &counted](std::int64_t bytes, std::int64_t, double) {
            object.advance(bytes - counted);
            counted = bytes;
        };
        auto downloadingFile = client.downloadFile(repositoryID, entry.path, *local, fileProgress, cancel);
        co_await std::move(downloadingFile);
        object.publish();
        if (entry.lfs && !entry.lfs->oid.empty()) {
            auto verifying = RepositoryFiles::verifySHA256(*local, entry.lfs->oid, descriptor.id);
            co_await std::move(verifying);
        }
        object.publish();
    }
    RepositoryFiles::requireCompleteModel(descriptor, cache.path());
    RepositoryFiles::moveIntoPlace(cache.path(), destination);
    object.complete();
}

}  // namespace

HuggingFaceMLXModelDownloader::HuggingFaceMLXModelDownloader(const platform::UserDefaults& defaults) : defaults_(&defaults) {}

QCoro::Task<std::optional<std::string>> HuggingFaceMLXModelDownloader::hubToken() const {
    const char* name = tokenName.data();
    std::string token;
    if (qEnvironmentVariableIsSet(name)) {
        token = qgetenv(name).toStdString();
    } else {
        try {
            auto reading = keychain_.run<std::optional<base::Bytes>>([] { return platform::Keychain::current().read(keychainService, tokenName); });
            const std::optional<base::Bytes> secret = co_await std::move(reading);
            if (secret) token.assign(secret->begin(), secret->end());
        } catch (const platform::KeychainError&) {
            // Public repositories need no token: a keychain that cannot answer leaves the download without one.
        }
    }
    if (token.empty()) co_return std::nullopt;
    co_return token;
}

QCoro::Task<void> HuggingFaceMLXModelDownloader::downloadModel(LocalTranscriptionModelDescriptor descriptor, fs::path destination,
                                                               ProgressHandler progress, base::CancellationToken token) {
    std::exception_ptr failure;
    for (const ModelDownloadSource source : HuggingFaceDownloadEndpoints::downloadSources(*defaults_)) {
        token.checkCancellation();
        try {
            if (source == ModelDownloadSource::modelScope) {
                auto downloadingModel = modelScope_.downloadModel(descriptor, destination, progress, token);
                co_await std::move(downloadingModel);
            } else {
                // The mirror is a third party: the user's token is not even read for it.
                std::optional<std::string> bearer;
                if (source == ModelDownloadSource::huggingFace) {
                    auto readingToken = hubToken();
                    bearer = co_await std::move(readingToken);
                }
                auto downloadingFromHub = downloadFromHub(descriptor, destination, HuggingFaceDownloadEndpoints::hubBaseURL(source), std::move(bearer),
                                                          progress, token);
                co_await std::move(downloadingFromHub);
            }
            co_return;
        } catch (const base::CancellationError&) {
            throw base::CancellationError();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    std::rethrow_exception(failure);
}

}  // namespace sonatra

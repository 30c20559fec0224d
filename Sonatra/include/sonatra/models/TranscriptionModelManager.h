#pragma once

#include <sonatra/transport/SonatraHTTPClient.h>
#include <sonatra/models/LocalTranscriptionModelManagerSnapshot.h>
#include <sonatra/models/MLXModelDownloading.h>
#include <sonatra/engines/packages/CoreWhisperPackage.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>
#include <keelbase/models/LocalTranscriptionModelState.h>

#include <platform/UserDefaults.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// The unpacking tools, started without a shell.
struct ModelArchiveTools {
    std::filesystem::path tar = "/usr/bin/tar";
    std::filesystem::path bsdtar = "/usr/bin/bsdtar";  // zip archives
};

// The folder of on-device speech models: every model's state read from disk, deletion,
// clean-up of interrupted work and obsolete models, and downloads with resume and source
// fallback. Lives on the main thread; its coroutines interleave only where they wait. While an
// archive is being unpacked, the other disk operations wait for it to end.
//
// Layout, F being a descriptor's file name: root/F the installed model, root/F.partial the
// bytes of a direct download, root/F.partial.resume what resuming them needs (the server's
// validator, the hub's digest), root/F.extracting an archive being unpacked.
class TranscriptionModelManager {
public:
    using ProgressHandler = std::function<void(const keelbase::LocalTranscriptionModelState&)>;  // from any thread
    using ArchiveTools = ModelArchiveTools;

    // Touches no file. `coreWhisperPackage` is null where no such package exists. Throws
    // std::invalid_argument for a descriptor whose file name is not one plain component.
    TranscriptionModelManager(std::filesystem::path rootDirectory, std::vector<keelbase::LocalTranscriptionModelDescriptor> descriptors,
                              std::shared_ptr<SonatraHTTPClient> httpClient, std::shared_ptr<MLXModelDownloading> mlxDownloader,
                              std::shared_ptr<CoreWhisperPackage> coreWhisperPackage, platform::UserDefaults& defaults,
                              ArchiveTools tools = ArchiveTools());
    ~TranscriptionModelManager();

    QCoro::Task<void> prepareStorage();
    QCoro::Task<LocalTranscriptionModelManagerSnapshot> snapshot();
    QCoro::Task<void> deleteModel(std::string modelID);
    void cancelDownload(const std::string& modelID);
    bool isDownloadingActive(const std::string& modelID) const;
    // Downloads, or joins the running download of, the model; the state after installation.
    // A joining call's handler gets no reports.
    QCoro::Task<keelbase::LocalTranscriptionModelState> downloadModel(std::string modelID, ProgressHandler progress = {});
    QCoro::Task<void> cleanupInterruptedExtractions();
    // root/F of a known model, whether or not anything is there.
    std::optional<std::filesystem::path> finalURL(const std::string& modelID) const;

    keelbase::LocalTranscriptionModelState state(const keelbase::LocalTranscriptionModelDescriptor& descriptor) const;
    bool isModelInstalled(const keelbase::LocalTranscriptionModelDescriptor& descriptor) const;
    std::int64_t partialSize(const keelbase::LocalTranscriptionModelDescriptor& descriptor) const;
    // Unpacks the archive into root/F.extracting and swaps that in for root/F; then removes the archive.
    QCoro::Task<void> installDirectoryArchive(std::filesystem::path archive, keelbase::LocalTranscriptionModelDescriptor descriptor,
                                              base::CancellationToken token = {});

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace sonatra

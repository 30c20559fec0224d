#pragma once

#include <sonatra/models/TranscriptionModelManager.h>

#include "DirectDownloadResume.h"
#include "Gate.h"

#include <exception>

namespace sonatra {

struct TranscriptionModelManager::Impl : std::enable_shared_from_this<Impl> {
    using Descriptor = keelbase::LocalTranscriptionModelDescriptor;
    using State = keelbase::LocalTranscriptionModelState;

    struct ActiveDownload {
        base::CancellationToken token;
        Gate done;
        std::optional<State> result;
        std::exception_ptr error;
    };

    std::filesystem::path root;
    std::vector<Descriptor> descriptors;
    std::shared_ptr<SonatraHTTPClient> httpClient;
    std::shared_ptr<MLXModelDownloading> mlxDownloader;
    std::shared_ptr<CoreWhisperPackage> coreWhisperPackage;
    platform::UserDefaults* defaults;
    ArchiveTools tools;
    std::map<std::string, std::shared_ptr<ActiveDownload>> activeDownloads;
    std::shared_ptr<Gate> installation;

    static QCoro::Task<State> join(std::shared_ptr<ActiveDownload> download);  // closed while an archive is being unpacked

    const Descriptor* descriptor(const std::string& modelID) const;
    std::filesystem::path finalPath(const Descriptor& d) const { return root / d.filename; }
    std::filesystem::path partialPath(const Descriptor& d) const { return root / (d.filename + ".partial"); }
    std::filesystem::path extractingPath(const Descriptor& d) const { return root / (d.filename + ".extracting"); }
    std::filesystem::path resumePath(const Descriptor& d) const { return root / (d.filename + ".partial.resume"); }
    void discardPartial(const Descriptor& d) const;
    // Anything at the path, a dangling link included.
    static bool somethingAt(const std::filesystem::path& path);
    static void removeIfPresent(const std::filesystem::path& path);

    // Returns once no installation runs; a disk operation then has the folder to itself.
    QCoro::Task<void> untilNoInstallation();
    void prepareStorageNow();
    void cleanupObsoleteModels();
    void cleanupInterruptedExtractionsNow();
    State state(const Descriptor& d) const;
    bool isModelInstalled(const Descriptor& d) const;
    std::int64_t partialSize(const Descriptor& d) const;

    // Progress reports of the download routes.
    State report(const Descriptor& d, std::int64_t bytes, std::optional<double> progress, std::optional<double> speed) const;
    static std::optional<double> fraction(std::int64_t bytes, std::int64_t total);

    QCoro::Task<State> performDownload(std::string modelID, ProgressHandler progress, base::CancellationToken token);
    QCoro::Task<State> downloadDirect(Descriptor d, ProgressHandler progress, base::CancellationToken token);
    // Writes the answer's body into the partial file and what resuming it needs beside it;
    // returns the size of the whole file the answer promised, none when it gave none.
    QCoro::Task<std::optional<std::int64_t>> transfer(const Descriptor& d, URLRequest request, std::int64_t offset,
                                                      DirectDownloadResume kept, const ProgressHandler& progress,
                                                      base::CancellationToken token);
    // Throws archiveExtractionFailed with the model's id, the partial file discarded, when it is
    // not the size the answer promised or not the file the hub's digest names.
    QCoro::Task<void> requireWholeFile(const Descriptor& d, std::optional<std::int64_t> expectedSize);
    QCoro::Task<State> downloadCoreWhisperModel(Descriptor d, ProgressHandler progress, base::CancellationToken token);
    QCoro::Task<State> downloadMLXModel(Descriptor d, ProgressHandler progress, base::CancellationToken token);
    void publishCoreWhisperDownloadProgress(const Descriptor& d, double fraction, const ProgressHandler& progress) const;
    QCoro::Task<void> installDirectoryArchive(std::filesystem::path archive, Descriptor d, base::CancellationToken token);
    QCoro::Task<void> extract(std::filesystem::path tool, QStringList arguments);
};

}  // namespace sonatra

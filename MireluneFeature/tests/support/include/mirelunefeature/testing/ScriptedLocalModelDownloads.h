#pragma once

#include <mirelunefeature/settings/LocalModelDownloads.h>

#include <coroutine>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// A download manager driven by the test: a download runs until the test finishes or fails it,
// its progress is what the test reports, and a cancel ends it with base::CancellationError as
// the real manager's does. Records its calls as "snapshot", "download <id>", "cancel <id>" and
// "delete <id>"; a delete removes the model from the snapshot's states. Main thread.
class ScriptedLocalModelDownloads final : public LocalModelDownloads {
public:
    QCoro::Task<sonatra::LocalTranscriptionModelManagerSnapshot> snapshot() override;
    QCoro::Task<keelbase::LocalTranscriptionModelState> downloadModel(std::string modelID, ProgressHandler progress) override;
    void cancelDownload(const std::string& modelID) override;
    QCoro::Task<void> deleteModel(std::string modelID) override;
    std::optional<std::filesystem::path> finalURL(const std::string& modelID) const override;

    // The running download of `modelID`: a report handed to its progress handler, and its end.
    bool isDownloading(const std::string& modelID) const { return downloads_.contains(modelID); }
    void report(const std::string& modelID, const keelbase::LocalTranscriptionModelState& state) const;
    void finish(const std::string& modelID, keelbase::LocalTranscriptionModelState installed);
    void fail(const std::string& modelID, std::exception_ptr error);

    sonatra::LocalTranscriptionModelManagerSnapshot snapshotAnswer;
    std::map<std::string, std::filesystem::path> locations;
    std::vector<std::string> calls;

private:
    struct Download {
        ProgressHandler progress;
        std::optional<keelbase::LocalTranscriptionModelState> installed;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
    };
    void end(const std::string& modelID, std::optional<keelbase::LocalTranscriptionModelState> installed, std::exception_ptr error);

    std::map<std::string, Download> downloads_;
};

}  // namespace mirelunefeature::testing

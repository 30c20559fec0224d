#pragma once

#include <keelbase/models/LocalTranscriptionModelState.h>
#include <sonatra/models/LocalTranscriptionModelManagerSnapshot.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sonatra {
class TranscriptionModelManager;
}

namespace mirelunefeature {

// What the model pages ask of the model download manager: every model's state, one model's
// download with its progress, the download's cancel, a model's deletion and its installed
// location. Main thread; the progress handler may be called on any thread.
class LocalModelDownloads {
public:
    using ProgressHandler = std::function<void(const keelbase::LocalTranscriptionModelState&)>;

    virtual ~LocalModelDownloads() = default;

    virtual QCoro::Task<sonatra::LocalTranscriptionModelManagerSnapshot> snapshot() = 0;
    // The model's state once installed. A cancelled download throws base::CancellationError.
    virtual QCoro::Task<keelbase::LocalTranscriptionModelState> downloadModel(std::string modelID, ProgressHandler progress) = 0;
    virtual void cancelDownload(const std::string& modelID) = 0;
    // Removes the installed model and whatever a stopped download or unpacking left.
    virtual QCoro::Task<void> deleteModel(std::string modelID) = 0;
    // Where the model is (or would be) installed; none for an unknown model.
    virtual std::optional<std::filesystem::path> finalURL(const std::string& modelID) const = 0;
};

// The program's download manager behind the seam.
std::shared_ptr<LocalModelDownloads> makeLocalModelDownloads(std::shared_ptr<sonatra::TranscriptionModelManager> manager);

}  // namespace mirelunefeature

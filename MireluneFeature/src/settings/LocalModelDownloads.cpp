/*
 * Adapts a TranscriptionModelManager to the LocalModelDownloads interface by forwarding each call,
 * so callers depend on the interface and not on the manager.
 */
#include <mirelunefeature/settings/LocalModelDownloads.h>

#include <sonatra/models/TranscriptionModelManager.h>

namespace mirelunefeature {

namespace {

class ManagerDownloads final : public LocalModelDownloads {
public:
    explicit ManagerDownloads(std::shared_ptr<sonatra::TranscriptionModelManager> manager) : manager_(std::move(manager)) {}

    // The manager's task is returned without being awaited here, so its result or exception goes
    // straight to whoever awaits it.
    QCoro::Task<sonatra::LocalTranscriptionModelManagerSnapshot> snapshot() override { return manager_->snapshot(); }
    QCoro::Task<keelbase::LocalTranscriptionModelState> downloadModel(std::string modelID, ProgressHandler progress) override {
        return manager_->downloadModel(std::move(modelID), std::move(progress));
    }
    void cancelDownload(const std::string& modelID) override { manager_->cancelDownload(modelID); }
    QCoro::Task<void> deleteModel(std::string modelID) override { return manager_->deleteModel(std::move(modelID)); }
    std::optional<std::filesystem::path> finalURL(const std::string& modelID) const override { return manager_->finalURL(modelID); }

private:
    // A share of the manager, which therefore lives at least as long as this adapter.
    std::shared_ptr<sonatra::TranscriptionModelManager> manager_;
};

}  // namespace

std::shared_ptr<LocalModelDownloads> makeLocalModelDownloads(std::shared_ptr<sonatra::TranscriptionModelManager> manager) {
    return std::make_shared<ManagerDownloads>(std::move(manager));
}

}  // namespace mirelunefeature

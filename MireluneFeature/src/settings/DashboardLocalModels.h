#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/settings/LocalModelSize.h>

#include <keelbase/models/LocalModelMemoryAssessment.h>
#include <keelbase/models/LocalTranscriptionModelState.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Scheduler;
}

namespace mirelunefeature {

class LocalModelDownloads;
class MireluneDashboardModel;

// The settings pages' on-device models: their states from the download manager, installing with
// throttled progress, cancelling and deleting, loading into memory and unloading, and the memory
// check before a load. The states, the loaded ids and the loading flag are the dashboard's
// observable properties, read and written through it, as is its engine store; this object keeps
// the downloads and the refresh that runs. Owned by the dashboard, which outlives it. Main thread.
class DashboardLocalModels final {
public:
    struct Seams {
        std::shared_ptr<LocalModelDownloads> downloads;
        platform::Scheduler* scheduler = nullptr;  // the pause between progress reports
        bridge::FolderWalk modelFolderWalk;        // none: the folder is walked on disk
    };

    DashboardLocalModels(MireluneDashboardModel& dashboard, Seams seams);
    DashboardLocalModels(const DashboardLocalModels&) = delete;
    DashboardLocalModels& operator=(const DashboardLocalModels&) = delete;

    void refreshLocalTranscriptionModelStates();
    QCoro::Task<void> deleteLocalTranscriptionModel(std::string modelID);
    QCoro::Task<void> installLocalTranscriptionModel(std::string modelID);
    void cancelLocalTranscriptionModelInstall(const std::string& modelID);
    QCoro::Task<void> loadLocalTranscriptionModelIntoMemory(std::string modelID);
    QCoro::Task<void> unloadLocalModels();
    QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> localTranscriptionModelMemoryAssessment(std::string modelID);

private:
    // Applies `update` to the model's record (from the empty record when it has none) and stores it.
    template <class Update>
    void markLocalTranscriptionModel(const std::string& modelID, Update update);
    void applyLocalTranscriptionModelProgress(const keelbase::LocalTranscriptionModelState& report, const std::string& modelID);

    MireluneDashboardModel& dashboard_;
    Seams seams_;
    std::optional<DashboardTask> localTranscriptionModelStateRefreshTask_;
};

}  // namespace mirelunefeature

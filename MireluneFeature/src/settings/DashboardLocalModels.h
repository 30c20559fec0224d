#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/settings/DashboardLocalModelsProperties.h>
#include <mirelunefeature/settings/LocalModelSize.h>

#include <base/LivenessToken.h>

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Scheduler;
}
namespace sonatra {
class LocalTranscriptionEngineStore;
}

namespace mirelunefeature {

class LocalModelDownloads;

// The settings pages' on-device models: their states from the download manager, installing with
// throttled progress, cancelling and deleting, loading into memory and unloading, and the memory
// check before a load. It keeps the states and signals their changes; the dashboard re-exposes
// both under the same names. It also keeps the downloads and the refresh that runs; the engine
// store, the loading flag (which the voice request also writes) and the loaded models shown it
// reaches through its seams. Its tasks do nothing more once it has gone. Main thread.
class DashboardLocalModels final : public QObject {
    Q_OBJECT

public:
    struct Seams {
        std::shared_ptr<LocalModelDownloads> downloads;
        platform::Scheduler* scheduler = nullptr;  // the pause between progress reports
        bridge::FolderWalk modelFolderWalk;        // none: the folder is walked on disk
        std::function<std::shared_ptr<sonatra::LocalTranscriptionEngineStore>()> engineStore;  // made on the first call
        std::function<void(bool initializing)> setInitializing;  // isLocalModelInitializing
        // The engine store's loaded models and their memory shown again.
        std::function<void()> showLoadedModels;
        std::function<void(std::vector<std::string> lines)> log;
    };

    explicit DashboardLocalModels(Seams seams);
    DashboardLocalModels(const DashboardLocalModels&) = delete;
    DashboardLocalModels& operator=(const DashboardLocalModels&) = delete;

    MIRELUNE_LOCAL_MODELS_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_LOCAL_MODELS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

    // A model whose file a load found damaged: its files removed, and until it is installed
    // again its record's lastError says so and asks for a new download, through every refresh.
    // Never throws; a removal that fails is logged and the record left as it is.
    QCoro::Task<void> removeDamagedLocalTranscriptionModel(std::string modelID);

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    // Applies `update` to the model's record (from the empty record when it has none) and stores it.
    template <class Update>
    void markLocalTranscriptionModel(const std::string& modelID, Update update);
    void applyLocalTranscriptionModelProgress(const keelbase::LocalTranscriptionModelState& report, const std::string& modelID);
    // The states with the note of each model removed as damaged that is still not downloaded.
    dashboard::ModelStates withDamageNotes(dashboard::ModelStates states) const;

    Seams seams_;
    MIRELUNE_LOCAL_MODELS_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    std::optional<DashboardTask> localTranscriptionModelStateRefreshTask_;
    std::set<std::string> damagedModelIDs_;  // removed as damaged, not installed since
    // Watched by the tasks, which may outlive the object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature

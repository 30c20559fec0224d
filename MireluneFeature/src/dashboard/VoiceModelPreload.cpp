#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "VoiceRequestSupport.h"

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>

#include <base/Error.h>
#include <base/Log.h>

#include <QPointer>

namespace mirelunefeature {

QCoro::Task<void> MireluneDashboardModel::preloadSelectedLocalModelIfNeeded() {
    // The settings of now, not of the change that started the task.
    const keelbase::SonatraSettings settings = sonatraSettings();
    if (!settings.loadLocalModelOnStartup) co_return;
    const auto* row = voicerequest::catalogueRow(settings.selectedTranscriptionProviderID);
    const auto* model = row ? row->backend.localModel() : nullptr;
    if (!model) co_return;
    const std::string modelID = model->id;
    const std::shared_ptr<sonatra::LocalTranscriptionEngineStore> store = localTranscriptionEngineStore();
    const QPointer<MireluneDashboardModel> self(this);
    std::optional<std::string> failure;
    try {
        co_await store->preload(modelID);
    } catch (const base::CancellationError&) {
        co_return;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!self) co_return;
    set_loadedLocalModelIDs(store->currentState().loadedModelIDs);
    if (failure) {
        base::log("Failed to preload local model " + modelID + " on startup: " + *failure);
    } else {
        base::log("Preloaded local model " + modelID + " on startup successfully.");
    }
}

}  // namespace mirelunefeature

/*
 * Loads the selected on-device transcription model ahead of its first use, either at once or after
 * a short pause when the settings change. Both entry points cancel the previous task, check the
 * settings and start a detached coroutine whose handle is kept in one member. That coroutine reads
 * the settings again before loading, because they may have changed during the pause.
 */
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>

#include <base/Error.h>
#include <base/Log.h>

namespace mirelunefeature {

namespace {

constexpr platform::Duration preloadDebounce{0.5};

// An unknown provider ID has no catalogue row and counts as not on-device, so nothing is preloaded
// for it.
bool isOnDeviceProvider(const std::string& providerID) {
    const auto* row = voicerequest::catalogueRow(providerID);
    return row && row->backend.localModel() != nullptr;
}

}  // namespace

void DashboardVoiceInput::startSelectedLocalModelStartupPreloadIfNeeded() {
    // Cancelled before the settings are checked, so a pending preload also ends when the option is
    // now off or the provider is a cloud one.
    if (selectedLocalModelStartupPreloadTask_) selectedLocalModelStartupPreloadTask_->cancel();
    const keelbase::SonatraSettings& settings = sonatraSettings();
    if (!settings.loadLocalModelOnStartup) return;
    if (!isOnDeviceProvider(settings.selectedTranscriptionProviderID)) return;
    startPreloadTask(false);
}

void DashboardVoiceInput::scheduleSelectedLocalModelStartupPreloadIfNeeded(const keelbase::SonatraSettings& previousSettings) {
    const keelbase::SonatraSettings& current = sonatraSettings();
    if (current.loadLocalModelOnStartup == previousSettings.loadLocalModelOnStartup &&
        current.selectedTranscriptionProviderID == previousSettings.selectedTranscriptionProviderID) {
        return;
    }
    if (selectedLocalModelStartupPreloadTask_) selectedLocalModelStartupPreloadTask_->cancel();
    if (!current.loadLocalModelOnStartup) return;
    if (!isOnDeviceProvider(current.selectedTranscriptionProviderID)) return;
    startPreloadTask(true);
}

const std::optional<DashboardTask>& DashboardVoiceInput::selectedLocalModelStartupPreloadTask() const {
    return selectedLocalModelStartupPreloadTask_;
}

// With the pause, changes at 0 s and 0.3 s give one preload at about 0.8 s: the second change
// cancels the first task while it sleeps.
void DashboardVoiceInput::startPreloadTask(bool afterDebounce) {
    const DashboardTask task;
    selectedLocalModelStartupPreloadTask_ = task;
    // The lambda captures nothing and takes everything as parameters, because a coroutine keeps
    // its parameters in its frame while captures would die with the temporary lambda.
    [](DashboardVoiceInput* self, base::LivenessWatch alive, platform::Scheduler* scheduler, DashboardTask task,
       bool afterDebounce) -> QCoro::Task<void> {
        if (afterDebounce) {
            try {
                auto pause = scheduler->sleep(preloadDebounce, task.token());
                co_await std::move(pause);
            } catch (const base::CancellationError&) {
                co_return;
            }
        }
        // This is the last point where cancelling has an effect; the load itself is not given the
        // task.
        if (!alive || task.isCancelled()) co_return;
        co_await self->preloadSelectedLocalModelIfNeeded();
    }(this, liveness_.watch(), seams_.scheduler, task, afterDebounce);
}

QCoro::Task<void> DashboardVoiceInput::preloadSelectedLocalModelIfNeeded() {
    // The settings of now, not of the change that started the task.
    const keelbase::SonatraSettings settings = sonatraSettings();
    if (!settings.loadLocalModelOnStartup) co_return;
    const auto* row = voicerequest::catalogueRow(settings.selectedTranscriptionProviderID);
    const auto* model = row ? row->backend.localModel() : nullptr;
    if (!model) co_return;
    const std::string modelID = model->id;
    const std::shared_ptr<sonatra::LocalTranscriptionEngineStore> store = seams_.engineStore();
    const base::LivenessWatch alive = liveness_.watch();
    std::optional<std::string> failure;
    try {
        auto preloading = store->preload(modelID);
        co_await std::move(preloading);
    } catch (const base::CancellationError&) {
        co_return;
    } catch (const std::exception& error) {
        // Kept rather than handled here, so the display of loaded models is refreshed after a
        // failure as well as after a success.
        failure = error.what();
    }
    if (!alive) co_return;
    seams_.showLoadedModels();
    if (failure) {
        base::log("Failed to preload local model " + modelID + " on startup: " + *failure);
    } else {
        base::log("Preloaded local model " + modelID + " on startup successfully.");
    }
}

}  // namespace mirelunefeature

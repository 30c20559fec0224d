/*
 * Builds the part of the dashboard that handles on-device models, gives it callbacks into the
 * dashboard and forwards the listed properties and members to it. It also answers the voice focus
 * and voice activity questions, which need only the settings and the engine packages.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardLocalModels.h"

#include <mirelunefeature/settings/LocalModelDownloads.h>

#include <sonatra/engines/packages/EnginePackages.h>

namespace mirelunefeature {

std::unique_ptr<DashboardLocalModels> MireluneDashboardModel::makeLocalModels() {
    DashboardLocalModels::Seams seams;
    // Downloads supplied by the environment take precedence; otherwise they are made over the
    // dashboard's own model manager.
    seams.downloads = environment_.localModelDownloads ? environment_.localModelDownloads : makeLocalModelDownloads(transcriptionModelManager_);
    seams.scheduler = &scheduler_;
    seams.modelFolderWalk = environment_.modelFolderWalk;
    // This callback and the three below capture the dashboard, so the models part must not outlive
    // it. The engine store is fetched at each call, not while the seams are filled.
    seams.engineStore = [this] { return localTranscriptionEngineStore(); };
    seams.setInitializing = [this](bool initializing) { set_isLocalModelInitializing(initializing); };
    seams.showLoadedModels = [this] { showLoadedLocalModels(); };
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    auto models = std::make_unique<DashboardLocalModels>(std::move(seams));
    connect(models.get(), &DashboardLocalModels::changed, this, &MireluneDashboardModel::changed);
    return models;
}

#define MIRELUNE_DASHBOARD_LOCAL_MODELS_PROPERTY(kind, type, name, initial) \
    MIRELUNE_FORWARDED_PROPERTY(MireluneDashboardModel, localModels_, type, name)
MIRELUNE_LOCAL_MODELS_PROPERTIES(MIRELUNE_DASHBOARD_LOCAL_MODELS_PROPERTY)
#undef MIRELUNE_DASHBOARD_LOCAL_MODELS_PROPERTY

#define MIRELUNE_DASHBOARD_LOCAL_MODELS_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, localModels_, result, name, parameters, arguments, qualifier)
MIRELUNE_LOCAL_MODELS_MEMBERS(MIRELUNE_DASHBOARD_LOCAL_MODELS_MEMBER)
#undef MIRELUNE_DASHBOARD_LOCAL_MODELS_MEMBER

bool MireluneDashboardModel::isVoiceFocusAvailable() const {
    // Either package is enough; the process-wide ones are consulted only when the environment has
    // none.
    return environment_.cantorelPackage || sonatra::EnginePackages::process().cantorel;
}

QCoro::Task<keelbase::VoiceFocusModelStatus> MireluneDashboardModel::voiceFocusModelStatus() {
    // Follows the setting alone; whether the package is present is answered by
    // isVoiceFocusAvailable().
    co_return sonatraSettings().voiceFocusEnabled ? keelbase::VoiceFocusModelStatus::ready() : keelbase::VoiceFocusModelStatus::disabled();
}

QCoro::Task<keelbase::VADModelStatus> MireluneDashboardModel::vadModelStatus() {
    // Likewise taken from the gating setting, with no model examined.
    co_return sonatraSettings().voiceActivityDetectionGatingEnabled ? keelbase::VADModelStatus::ready() : keelbase::VADModelStatus::disabled();
}

}  // namespace mirelunefeature

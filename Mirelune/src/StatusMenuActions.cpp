#include <mirelune/StatusMenuActions.h>

#include <mirelune/AlertPresenter.h>
#include <mirelune/ShellDashboard.h>
#include <mirelune/StatusMenuModel.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <keelbase/settings/SonatraDefaults.h>

#include <base/NotificationCenter.h>
#include <base/RawValues.h>

#include <algorithm>

namespace mirelune {

StatusMenuActions::StatusMenuActions(ShellDashboard& model, AlertPresenter& alerts, StatusMenuCommands commands)
    : model_(model), alerts_(alerts), commands_(std::move(commands)) {}

void StatusMenuActions::perform(const StatusMenuEntry& entry) {
    switch (entry.action) {
    case StatusMenuAction::none: return;
    case StatusMenuAction::openSettings: commands_.openSettingsWindow(); return;
    case StatusMenuAction::openSiriRemoteSettings: commands_.openSettingsWindowAt(keelbase::SettingsDeepLink::siriRemote); return;
    case StatusMenuAction::installAvailableUpdate:
        base::NotificationCenter::defaultCenter().post(keelbase::UpdateNotificationName::mireluneInstallAvailableUpdate);
        return;
    case StatusMenuAction::selectAutomaticMicrophone: selectMicrophone(std::nullopt); return;
    case StatusMenuAction::selectMicrophone:
        if (entry.representedObject) selectMicrophone(entry.representedObject);
        return;
    case StatusMenuAction::selectASRModel:
        if (entry.representedObject) selectASRModel(*entry.representedObject);
        return;
    case StatusMenuAction::unloadASRModels: model_.unloadLocalModels(); return;
    case StatusMenuAction::toggleTappelin: model_.toggleTappelin(); return;
    case StatusMenuAction::triggerAIAutomation:
        if (const auto method = entry.representedObject ? base::fromRawValue<keelbase::AIAutomationMethod>(*entry.representedObject) : std::nullopt) {
            model_.handleAIAutomationShortcut(*method);
        }
        return;
    case StatusMenuAction::quitApp: commands_.quit(); return;
    }
}

void StatusMenuActions::selectMicrophone(const std::optional<std::string>& uid) {
    auto settings = model_.sonatraSettings();
    settings.selectedTranscriptionInputDeviceID = uid;
    model_.setSonatraSettings(settings);
}

QCoro::Task<void> StatusMenuActions::selectASRModel(std::string providerID) {
    const auto& rows = keelbase::SonatraDefaults::transcriptionProviders();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& candidate) { return candidate.id == providerID; });
    if (row == rows.end() || !StatusMenuModel::canSelectASRProvider(*row, model_)) co_return;
    const auto name = row->name;
    auto assessing = model_.localTranscriptionModelMemoryAssessment(row->backend.localModel()->id);
    const auto assessment = co_await std::move(assessing);
    if (assessment && assessment->availableMemoryBytes < assessment->requiredMemoryBytes) {
        using namespace keelbase::LocalModelMemoryWarningText;
        const int chosen = alerts_.runWarning(title(), message(name, *assessment), {cancelButton(), continueButton()});
        if (chosen != 1) co_return;
    }
    auto settings = model_.sonatraSettings();
    settings.selectedTranscriptionProviderID = providerID;
    model_.setSonatraSettings(settings);
}

}  // namespace mirelune

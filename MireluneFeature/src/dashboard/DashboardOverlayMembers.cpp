#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/DashboardOverlays.h"

namespace mirelunefeature {

void MireluneDashboardModel::updateOverlayPanels() { overlays_->updateOverlayPanels(); }
void MireluneDashboardModel::hideVoiceCaptureOverlayPanels(bool animated) { overlays_->hideVoiceCaptureOverlayPanels(animated); }
void MireluneDashboardModel::dismissTranscriptionResultOverlay() { overlays_->dismissTranscriptionResultOverlay(); }
void MireluneDashboardModel::presentSonatraErrorDetails() { overlays_->presentSonatraErrorDetails(); }
bool MireluneDashboardModel::shouldShowSonatraStatusOverlay() const { return overlays_->shouldShowSonatraStatusOverlay(); }
OverlayScreenSources MireluneDashboardModel::overlayScreenSources() const { return overlays_->overlayScreenSources(); }
std::vector<platform::ui::Screen> MireluneDashboardModel::overlayTargetScreens() const { return overlays_->overlayTargetScreens(); }

std::optional<mireluneoverlays::VoiceCaptureOverlayPresentation> MireluneDashboardModel::voiceCaptureOverlayPresentation() const {
    return overlays_->voiceCaptureOverlayPresentation();
}
float MireluneDashboardModel::voiceCaptureOverlayLiveLevel() const { return overlays_->voiceCaptureOverlayLiveLevel(); }
std::optional<std::string> MireluneDashboardModel::voiceCaptureOverlayMicrophoneName() const {
    return overlays_->voiceCaptureOverlayMicrophoneName();
}
std::optional<std::string> MireluneDashboardModel::voiceCaptureOverlayPromptName(const keelbase::VoiceCaptureStage& stage) const {
    return overlays_->voiceCaptureOverlayPromptName(stage);
}
std::optional<std::string> MireluneDashboardModel::voiceCaptureOverlayPromptHint() const { return overlays_->voiceCaptureOverlayPromptHint(); }
void MireluneDashboardModel::populateOverlayModel() { overlays_->populateOverlayModel(); }

void MireluneDashboardModel::configureOverlayModelHandlers() { overlays_->configureOverlayModelHandlers(); }
void MireluneDashboardModel::syncVoiceCaptureOverlay(double dismissDuration) { overlays_->syncVoiceCaptureOverlay(dismissDuration); }
void MireluneDashboardModel::syncSiriTextOverlayPanels(const std::vector<platform::ui::Screen>& targetScreens) {
    overlays_->syncSiriTextOverlayPanels(targetScreens);
}
void MireluneDashboardModel::syncTranscriptionResultOverlay() { overlays_->syncTranscriptionResultOverlay(); }
void MireluneDashboardModel::syncSonatraErrorOverlay() { overlays_->syncSonatraErrorOverlay(); }
void MireluneDashboardModel::refreshVoiceCaptureOverlayLayout() { overlays_->refreshVoiceCaptureOverlayLayout(); }
void MireluneDashboardModel::dismissSonatraErrorOverlay() { overlays_->dismissSonatraErrorOverlay(); }
void MireluneDashboardModel::copyTranscriptionResultToPasteboard(const std::optional<std::string>& text) {
    overlays_->copyTranscriptionResultToPasteboard(text);
}
void MireluneDashboardModel::confirmTranscriptionResult(const std::string& text,
                                                        const mireluneoverlays::TranscriptionResultPresentation& presentation) {
    overlays_->confirmTranscriptionResult(text, presentation);
}
std::optional<DashboardTask>& MireluneDashboardModel::summaryAutoDismissTask() { return overlays_->summaryAutoDismissTask(); }

void MireluneDashboardModel::clearAutomationTexts() {
    set_sonatraAutomationResultSummary(std::nullopt);
    set_sonatraAutomationResultDetail(std::nullopt);
    set_sonatraAutomationProgressDetail(std::nullopt);
    set_sonatraAutomationTaskTitle(std::nullopt);
    set_sonatraAutomationCommandText(std::nullopt);
    set_sonatraAutomationScriptText(std::nullopt);
    set_sonatraAutomationModelSummary(std::nullopt);
    set_sonatraAutomationSuccessMessage(std::nullopt);
}

}  // namespace mirelunefeature

/*
 * Joins the dashboard model to its overlays in both directions. Macros generate members of
 * MireluneDashboardModel that pass straight through to overlays_, so that pointer must be set
 * before one of them is called. In the other direction, makeOverlays hands the overlays a set of
 * callbacks through which they read the dashboard's state and reach its result delivery,
 * clipboard, log and automation. The overlays' changed signal is passed on as the model's own.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/dashboard/DashboardSystemInput.h>

#include "dashboard/VoiceRequestSupport.h"
#include "dashboard/delivery/DashboardResultDelivery.h"
#include "dashboard/overlays/DashboardOverlays.h"

#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>

namespace mirelunefeature {

// Expanded once for each entry of the property list, giving a getter and a setter. The getter
// returns a reference into the overlays, so it must not be kept beyond their life; kind and
// initial are not used in this expansion.
#define MIRELUNE_DASHBOARD_FORWARD(kind, type, name, initial)                                   \
    const type& MireluneDashboardModel::name() const { return overlays_->name(); }              \
    void MireluneDashboardModel::set_##name(type value) { overlays_->set_##name(std::move(value)); }
MIRELUNE_OVERLAY_PROPERTIES(MIRELUNE_DASHBOARD_FORWARD)
#undef MIRELUNE_DASHBOARD_FORWARD

std::unique_ptr<DashboardOverlays> MireluneDashboardModel::makeOverlays() {
    DashboardOverlays::Seams seams = DashboardOverlays::seamsOf(environment_);
    // The overlays get plain pointers to the model and the pipeline, so the dashboard has to keep
    // both alive for as long as the overlays use them.
    seams.model = overlayModel_.get();
    seams.pipeline = standInVoicePipeline_.get();
    // Builds a new snapshot on each call, so a caller that needs consistent values should take one
    // request and pass it along. This callback and those below hold a bare this, so none may run
    // after the dashboard model is gone.
    seams.request = [this] {
        DashboardOverlays::Request request;
        request.execution = sonatraExecutionState();
        request.isTestRecording = isTestRecording();
        request.isCapturing = isSonatraCapturing();
        request.isCollectionFinishing = isSonatraAudioCollectionFinishing();
        request.isLocalModelInitializing = isLocalModelInitializing();
        request.livePeakLevel = voiceCaptureLivePeakLevel();
        request.audio = audioCaptureDebug();
        if (const auto device = selectedTranscriptionInputDevice()) request.selectedMicrophoneName = device->name;
        request.inputSource = activeVoiceCaptureInputSource();
        // The first device stands for the remote. The test comes first because front() on an empty
        // list is undefined behaviour.
        if (!hidDevices().empty()) request.connectedRemoteName = hidDevices().front().name;
        request.automationMethod = activeAIAutomationMethod();
        request.pendingAutomation = pendingAIAutomationProposal();
        request.resultSummary = sonatraAutomationResultSummary();
        request.resultIsCancellation = sonatraAutomationResultIsCancellation();
        request.resultDetail = sonatraAutomationResultDetail();
        request.progressDetail = sonatraAutomationProgressDetail();
        request.taskTitle = sonatraAutomationTaskTitle();
        request.commandText = sonatraAutomationCommandText();
        request.modelSummary = sonatraAutomationModelSummary();
        request.scriptText = sonatraAutomationScriptText();
        request.successMessage = sonatraAutomationSuccessMessage();
        request.selectedTextPromptProcessingID = activeSelectedTextPromptProcessingID();
        request.promptID = activePromptPostProcessingPromptID();
        if (const auto& terminal = activeGhosttyTerminalSession()) request.terminalText = terminal->copyableText();
        return request;
    };
    seams.promptName = [this](const std::string& promptID) -> std::optional<std::string> {
        const keelbase::TranscriptionPrompt* const found = voicerequest::prompt(sonatraSettings(), promptID);
        // An unknown prompt ID gives no name, and the overlays then show neither prompt name nor
        // hint for it.
        if (!found) return std::nullopt;
        return found->displayName;
    };
    seams.screens = [this] { return currentScreens(); };
    seams.pointerLocation = [this](const std::vector<platform::ui::Screen>& screens) { return pointerLocationOnScreens(screens); };
    // resultDelivery_ is used without a null test here and in the rewrite and withdrawal
    // callbacks, so it must exist before the overlays can call them.
    seams.injectText = [this](const std::string& text) { resultDelivery_->injectTranscribedText(text); };
    seams.applyRewriteChoice = [this](const keelbase::RewriteChoice& choice, const std::string& sourceText, bool isSelection) {
        resultDelivery_->applyRewriteChoice(choice, sourceText, isSelection);
    };
    seams.applyRewriteText = [this](const std::string& text, bool isSelection) { resultDelivery_->applyRewriteText(text, isSelection); };
    seams.copyText = [this](const std::string& text) {
        if (systemInput_) systemInput_->copyToPasteboard(text);
    };
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    seams.automation = [this] { return voiceAutomationHandling_.get(); };
    seams.panelDismissed = [this] { syncSelectMouseRoutingSuppression(); };
    seams.resultWithdrawn = [this] { resultDelivery_->setTarget(std::nullopt); };
    seams.summaryExpired = [this] { clearAutomationTexts(); };
    // Without this reset, a peak left from the last capture would still count, since the overlays
    // show the larger of this level and the audio snapshot's.
    seams.panelsHidden = [this] { set_voiceCaptureLivePeakLevel(0); };
    auto overlays = std::make_unique<DashboardOverlays>(std::move(seams));
    connect(overlays.get(), &DashboardOverlays::changed, this, &MireluneDashboardModel::changed);
    return overlays;
}

#define MIRELUNE_DASHBOARD_OVERLAY_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, overlays_, result, name, parameters, arguments, qualifier)
MIRELUNE_OVERLAY_MEMBERS(MIRELUNE_DASHBOARD_OVERLAY_MEMBER)
MIRELUNE_OVERLAY_SEAM_MEMBERS(MIRELUNE_DASHBOARD_OVERLAY_MEMBER)
#undef MIRELUNE_DASHBOARD_OVERLAY_MEMBER

std::optional<DashboardTask>& MireluneDashboardModel::summaryAutoDismissTask() { return overlays_->summaryAutoDismissTask(); }

// Runs when a summary expires. Clearing the result summary is what stops syncVoiceCaptureOverlay
// from scheduling another dismissal; the cancellation flag is not touched.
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

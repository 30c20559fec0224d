/*
 * Joins the dashboard model to its voice input object in both directions. The model's voice input
 * members forward to the object, and the factory hands the object seams that lead back into the
 * model's rows, tasks and processing. The seams' lambdas hold the model's address, and several
 * seams are plain pointers to its parts, so the object must not be used after the model or those
 * parts have gone. Change signals of the rows the object keeps are passed on as the model's own.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include "dashboard/RequestCaptureRelease.h"
#include "dashboard/voiceinput/DashboardVoiceInput.h"
#include "settings/DashboardProviderCredentials.h"

#include <keelbase/audio/AudioInputDevice.h>

namespace mirelunefeature {

// For each row the object keeps, the model gets a getter, a setter and an in-place change without
// storing a copy. The pointer is not checked, so none of these may run before the factory's result
// has been stored.
#define MIRELUNE_DASHBOARD_VOICE_INPUT_FORWARD(kind, type, name, initial)                                         \
    const type& MireluneDashboardModel::name() const { return voiceInput_->name(); }                             \
    void MireluneDashboardModel::set_##name(type value) { voiceInput_->set_##name(std::move(value)); }           \
    void MireluneDashboardModel::modify_##name(const std::function<void(type&)>& change) { voiceInput_->modify_##name(change); }
MIRELUNE_VOICE_INPUT_PROPERTIES(MIRELUNE_DASHBOARD_VOICE_INPUT_FORWARD)
#undef MIRELUNE_DASHBOARD_VOICE_INPUT_FORWARD

#define MIRELUNE_DASHBOARD_VOICE_INPUT_MEMBER(result, name, parameters, arguments, qualifier) \
    result MireluneDashboardModel::name parameters qualifier { return voiceInput_->name arguments; }
MIRELUNE_VOICE_INPUT_MEMBERS(MIRELUNE_DASHBOARD_VOICE_INPUT_MEMBER)
#undef MIRELUNE_DASHBOARD_VOICE_INPUT_MEMBER

std::unique_ptr<DashboardVoiceInput> MireluneDashboardModel::makeVoiceInput() {
    DashboardVoiceInput::Seams seams;
    seams.defaults = &defaults_;
    seams.scheduler = &scheduler_;
    // The pointers are read once, here: the parts must exist by now, and one replaced later would
    // not be followed.
    seams.audioCapture = audioCaptureController_.get();
    seams.coordinator = voiceCoordinator_.get();
    seams.systemInput = systemInput_.get();
    seams.whisperLocator = environment_.whisperLocator;
    // Asked anew at each call, so a session gets the credentials as they are then.
    seams.readCredentials = [this](std::vector<std::string> references) { return providerCredentials_->requestCredentials(std::move(references)); };
    seams.makeWebSocketConnector = environment_.makeWebSocketConnector;
    seams.cantorelPackage = environment_.cantorelPackage;
// The return type is spelled out because a lambda would otherwise deduce a value, and the row
// would be copied instead of referred to.
#define MIRELUNE_VOICE_INPUT_ROW_read(type, name) seams.name.get = [this]() -> const type& { return name(); };
#define MIRELUNE_VOICE_INPUT_ROW_assigned(type, name) \
    MIRELUNE_VOICE_INPUT_ROW_read(type, name) seams.name.set = [this](type value) { set_##name(std::move(value)); };
// Changes the row where it lies, so that appending one audio frame does not copy all those
// collected before.
#define MIRELUNE_VOICE_INPUT_ROW_modified(type, name) \
    MIRELUNE_VOICE_INPUT_ROW_assigned(type, name) seams.name.modify = [this](const std::function<void(type&)>& change) { modify_##name(change); };
// The row's kind picks the macro by its name, so a new kind needs one here as well as in the
// header. For example, (assigned, bool, isSonatraCapturing) fills that seam's get with
// isSonatraCapturing() and its set with set_isSonatraCapturing().
#define MIRELUNE_VOICE_INPUT_ROW(kind, type, name) MIRELUNE_VOICE_INPUT_ROW_##kind(type, name)
    MIRELUNE_VOICE_INPUT_SHARED_ROWS(MIRELUNE_VOICE_INPUT_ROW)
#undef MIRELUNE_VOICE_INPUT_ROW
#undef MIRELUNE_VOICE_INPUT_ROW_modified
#undef MIRELUNE_VOICE_INPUT_ROW_assigned
#undef MIRELUNE_VOICE_INPUT_ROW_read
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    // Both pointers are copied as they stand; if null now, the object goes on without that part
    // even if the model gets one later.
    seams.overlaySync = voiceOverlaySync_;
    seams.pipeline = voicePipeline_;
    seams.dismissResult = [this] { dismissTranscriptionResultOverlay(); };
    seams.clearError = [this] { setSonatraErrorPresentation(std::nullopt); };
    seams.syncButtonRouting = [this] { syncSelectMouseRoutingSuppression(); };
    seams.cancelSummaryAutoDismiss = [this] {
        // Cancelled before the reset, since the task can no longer be reached through this handle
        // afterwards.
        if (summaryAutoDismissTask()) summaryAutoDismissTask()->cancel();
        summaryAutoDismissTask().reset();
    };
    seams.forgetSelectionRewrite = [this] {
        // The id goes first, so whatever the cancel sets off already finds no active rewrite.
        setActiveSelectedTextPromptRequestID(std::nullopt);
        if (activeSelectedTextPromptTask()) activeSelectedTextPromptTask()->cancel();
        activeSelectedTextPromptTask().reset();
    };
    seams.cancelSelectionRewrite = [this](bool playSound) {
        // Looked up at the call, so result handling made after this factory has run is still
        // reached, and without one nothing happens.
        if (voiceResultHandling_) voiceResultHandling_->cancelSelectedTextPromptProcessing(playSound);
    };
    seams.setDeliveryTarget = [this](std::optional<TextInputInjection::TargetApplication> target) {
        setVoiceCaptureTextInjectionTarget(std::move(target));
    };
    seams.rewriteTarget.get = [this]() -> const std::optional<TextInputInjection::TextTarget>& { return textTargetBeforeRewrite(); };
    seams.rewriteTarget.set = [this](std::optional<TextInputInjection::TextTarget> target) { setTextTargetBeforeRewrite(std::move(target)); };
    seams.clearRewriteCapture = [this] { clearRewriteCaptureState(); };
    seams.finishCollection = [this](std::optional<keelbase::RemoteCommand> preserving) { finishSonatraAudioCollectionIfNeeded(preserving); };
    seams.cancelRequest = [this] { cancelActiveVoiceRequest(); };
    seams.tearDownEndedRequest = [this] { tearDownEndedVoiceRequest(); };
    seams.endCapture = [this](std::shared_ptr<sonatra::RealtimeTranscriptionCapture> capture) { endCaptureAndCancelRealtime(std::move(capture)); };
    // Works on the model itself, since the capture's rows are reached through it.
    seams.releaseCapture = [this] { return voicerequest::releaseRequestCapture(*this); };
    seams.resetButtonState = [this] { resetRemoteTranscriptionButtonState(); };
    seams.muteOutput = [this] { muteSystemAudioForDictation(); };
    seams.restoreOutput = [this] { restoreSystemAudioAfterDictation(); };
    seams.engineStore = [this] { return localTranscriptionEngineStore(); };
    seams.showLoadedModels = [this] { showLoadedLocalModels(); };
    auto voiceInput = std::make_unique<DashboardVoiceInput>(std::move(seams));
    // Signal to signal: observers connect to the model alone and still hear of rows stored in the
    // object. Qt drops the connection when either side is destroyed.
    connect(voiceInput.get(), &DashboardVoiceInput::changed, this, &MireluneDashboardModel::changed);
    return voiceInput;
}

}  // namespace mirelunefeature

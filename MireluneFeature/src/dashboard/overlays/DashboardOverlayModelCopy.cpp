/*
 * Turns the dashboard's state into what the overlay model shows. populateOverlayModel takes one
 * request through seams_ and derives the rest from it with const helpers for the capture phase,
 * the microphone name and the prompt hint, then adds the style settings, the texts and the stored
 * origin. The helpers take the request as a parameter so that the values written in one pass agree
 * with each other. Some results also go to static configuration values outside the model.
 */
#include "dashboard/overlays/DashboardOverlays.h"

#include "dashboard/VoiceRequestSupport.h"

#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/automation/AutomationScriptDecoder.h>
#include <mireluneoverlays/VoiceCaptureOverlayConfiguration.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/StorageKeys.h>

#include <base/RawValues.h>

#include <QPointer>

#include <algorithm>

namespace mirelunefeature {

namespace {

using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;
using mireluneoverlays::VoiceCaptureOverlayPhase;
using mireluneoverlays::VoiceCaptureOverlayPresentation;

// The purpose of a recording, transcribing or processing stage; null for the others.
const VoiceCapturePurpose* capturePurpose(const VoiceCaptureStage& stage) {
    // The result points into the given stage, so it is valid only while that stage lives and is
    // not reassigned.
    if (const auto* recording = std::get_if<VoiceCaptureStage::Recording>(&stage.value)) return &recording->purpose;
    if (const auto* transcribing = std::get_if<VoiceCaptureStage::Transcribing>(&stage.value)) return &transcribing->purpose;
    if (const auto* processing = std::get_if<VoiceCaptureStage::Processing>(&stage.value)) return &processing->purpose;
    return nullptr;
}

const char* automationMethodName(keelbase::AIAutomationMethod method) {
    // There is no default case, so compilers that check enum switches can warn when a method is
    // added without a name. The return after the switch covers a value outside the enumerators.
    switch (method) {
        case keelbase::AIAutomationMethod::auto_: return "Auto";
        case keelbase::AIAutomationMethod::computerUse: return "Computer Use";
        case keelbase::AIAutomationMethod::browserUse: return "Browser Use";
        case keelbase::AIAutomationMethod::scriptAutomation: return "Script Automation";
    }
    return "Auto";
}

// The overlays' texts, looked up once per process.
const mireluneoverlays::VoiceCaptureOverlayStrings& overlayStrings() {
    using voicerequest::text;
    // The initialisers are positional, so their order has to match the order of the fields in
    // VoiceCaptureOverlayStrings; swapping two would compile and show the wrong texts.
    static const mireluneoverlays::VoiceCaptureOverlayStrings strings{
        text("VoiceOverlay.CancelBackButtonHint"),     text("VoiceOverlay.CancelButton"),
        text("VoiceOverlay.ConfirmAutomationBody"),    text("VoiceOverlay.ConfirmAutomationTitle"),
        text("VoiceOverlay.ConfirmButton"),            text("VoiceOverlay.ConfirmCenterButtonHint"),
        text("VoiceOverlay.HoldMicStatus"),            text("VoiceOverlay.InitializingModelsStatus"),
        text("VoiceOverlay.PreparingStatus"),          text("VoiceOverlay.RunningSummaryFallback"),
        text("VoiceOverlay.AutomationInitializingStatus"), text("VoiceOverlay.TranscribingStatus"),
    };
    return strings;
}

const mireluneoverlays::SonatraErrorOverlayStrings& errorStrings() {
    static const mireluneoverlays::SonatraErrorOverlayStrings strings{voicerequest::text("VoiceError.CaptureFailedTitle"),
                                                                      voicerequest::text("VoiceOverlay.CloseButton")};
    return strings;
}

const mireluneoverlays::TranscriptionResultOverlayStrings& resultStrings() {
    static const mireluneoverlays::TranscriptionResultOverlayStrings strings{voicerequest::text("TranscriptionOverlay.Title"),
                                                                             voicerequest::text("TranscriptionOverlay.CopyButton"),
                                                                             voicerequest::text("TranscriptionOverlay.CopiedButton")};
    return strings;
}

std::optional<mireluneoverlays::VoiceCaptureOverlayAutomationSummary> automationSummary(
    const std::optional<sonatra::SonatraAutomationProposal>& proposal) {
    if (!proposal) return std::nullopt;
    // The instruction is decoded as a structured script only for script automation; for the other
    // methods that field stays empty.
    return mireluneoverlays::VoiceCaptureOverlayAutomationSummary{
        proposal->confirmationDisplayText(),
        proposal->method == keelbase::AIAutomationMethod::scriptAutomation
            ? keelbase::AutomationScriptDecoder::structuredProposal(proposal->proposedInstruction)
            : std::nullopt,
        proposal->methodDisplaySummary(), proposal->selectedModelProviderSummary(), proposal->lowConfidenceWarning()};
}

// The larger of the capture's live peak and the audio snapshot's.
float liveLevel(const DashboardOverlays::Request& request) {
    // With a live peak of 0.2 and a snapshot peak of 0.5 the result is 0.5, so the meter still
    // moves when just one of the two sources reports a level.
    return request.livePeakLevel > request.audio.lastPeakLevel ? request.livePeakLevel : request.audio.lastPeakLevel;
}

}  // namespace

std::optional<VoiceCaptureOverlayPresentation> DashboardOverlays::voiceCaptureOverlayPresentation() const {
    return presentation(seams_.request());
}

std::optional<std::string> DashboardOverlays::voiceCaptureOverlayMicrophoneName() const { return microphoneName(seams_.request()); }

// Maps the execution stage to a phase and a status text, starting from the processing phase. A
// null result means that the stage has no capture presentation.
std::optional<VoiceCaptureOverlayPresentation> DashboardOverlays::presentation(const Request& request) const {
    const auto& state = request.execution;
    const float level = liveLevel(request);
    // The two automation stages, awaiting confirmation and running, match no branch that changes
    // this value, so they are returned with the processing phase and no status text set below.
    VoiceCaptureOverlayPresentation presentation{VoiceCaptureOverlayPhase::processing, level, std::nullopt, state.partialText, std::nullopt, true};
    const auto& stage = state.stage;
    if (stage.is<VoiceCaptureStage::Recording>()) {
        // The order matters within a recording: capturing wins over collection finishing, and with
        // neither the overlay is armed. An armed overlay shows a level of 0 even if the last peak
        // was 0.4, so an old level does not look like live sound.
        if (request.isCapturing) {
            presentation.phase = VoiceCaptureOverlayPhase::listening;
        } else if (request.isCollectionFinishing) {
            presentation.phase = VoiceCaptureOverlayPhase::transcribing;
            presentation.statusText = voicerequest::text("VoiceOverlay.TranscribingStatus");
        } else {
            presentation.phase = VoiceCaptureOverlayPhase::armed;
            presentation.peakLevel = 0;
            presentation.statusText = voicerequest::text("VoiceOverlay.HoldMicStatus");
        }
    } else if (stage.is<VoiceCaptureStage::Transcribing>()) {
        presentation.phase = VoiceCaptureOverlayPhase::transcribing;
        presentation.statusText = "Transcribing";
    } else if (stage.is<VoiceCaptureStage::Processing>()) {
        presentation.statusText = "Processing";
    } else if (!stage.is<VoiceCaptureStage::AwaitingAutomationConfirmation>() && !stage.is<VoiceCaptureStage::AutomationRunning>()) {
        // Reached by Idle and AutomationCompleted, among others; a result or a summary is then
        // shown from the model's other fields.
        return std::nullopt;
    }
    return presentation;
}

std::optional<std::string> DashboardOverlays::microphoneName(const Request& request) const {
    if (!showOverlayMicrophoneName()) return std::nullopt;
    // A source set on the overlays themselves takes precedence over the one in the request.
    const auto source = voiceCaptureOverlayInputSource() ? voiceCaptureOverlayInputSource() : request.inputSource;
    // An unknown source is treated like the system microphone as long as a selected device gives a
    // name. Without a selected device, the system microphone falls back to the audio route's name,
    // while an unknown source gives none.
    if (!source || *source == VoiceCaptureInputSource::systemMicrophone) {
        if (request.selectedMicrophoneName) return request.selectedMicrophoneName;
        return source ? request.audio.selectedRouteName : std::nullopt;
    }
    const auto& routes = request.audio.availableRoutes;
    // For another source the name comes from the first route that is the remote's virtual
    // microphone. If there is no such route the name is left out; the selected microphone is not
    // used, as it would name the wrong device.
    const auto remote = std::find_if(routes.begin(), routes.end(), [](const auto& route) { return route.isSiriRemoteVirtualMicrophone(); });
    if (remote == routes.end()) return std::nullopt;
    return remote->name;
}

std::optional<std::string> DashboardOverlays::promptName(const Request& request, const VoiceCaptureStage& stage) const {
    // This setting also governs the automation method's name, which is returned below in place of
    // a prompt name.
    if (!showOverlayPromptName()) return std::nullopt;
    const VoiceCapturePurpose* purpose = capturePurpose(stage);
    if (!purpose) return std::nullopt;
    if (purpose->is<VoiceCapturePurpose::AIAutomation>()) return automationMethodName(request.automationMethod);
    const auto* prompt = std::get_if<VoiceCapturePurpose::PromptPostProcessing>(&purpose->value);
    // A purpose that is neither automation nor prompt processing has no name, nor does prompt
    // processing without a prompt ID.
    if (!prompt || !prompt->promptID) return std::nullopt;
    return seams_.promptName(*prompt->promptID);
}

std::optional<std::string> DashboardOverlays::promptHint(const Request& request) const {
    // The prompt is looked up only when there is an ID. Unlike promptName, this does not consult
    // showOverlayPromptName; a prompt named Email gives "Polish: Email".
    const auto name = request.promptID ? seams_.promptName(*request.promptID) : std::nullopt;
    if (!name) return std::nullopt;
    return "Polish: " + *name;
}

void DashboardOverlays::populateOverlayModel() {
    using mireluneoverlays::VoiceOverlayVisualStyle;
    using mirelunestorage::StorageKeys;
    mireluneoverlays::VoiceCaptureOverlayModel& model = model_;
    // One snapshot serves the whole pass. Asking again for single fields could mix the stage of
    // one moment with the texts of another.
    const Request request = seams_.request();
    const auto& state = request.execution;
    // This overwrites the previous visibility and stage, so a caller that wants to compare with
    // them must read them before calling, as syncVoiceCaptureOverlay does.
    model.set_shouldShow(shouldShowStatus(request));
    model.set_stage(state.stage);
    model.set_resultSummary(request.resultSummary);
    model.set_resultIsCancellation(request.resultIsCancellation);
    model.set_resultDetail(request.resultDetail);
    model.set_progressDetail(request.progressDetail);
    model.set_partialText(state.partialText);
    model.set_presentation(presentation(request));
    // This is the raw level, set whatever the stage; the presentation's own level can differ,
    // being 0 while armed.
    model.set_peakLevel(liveLevel(request));
    model.set_isSonatraCapturing(request.isCapturing);
    model.set_isSonatraAudioCollectionFinishing(request.isCollectionFinishing);
    model.set_isLocalModelInitializing(request.isLocalModelInitializing);
    model.set_overlayStyle(overlayStyle());
    model.set_resolvedStyle(mireluneoverlays::resolvedVoiceOverlayStyle(overlayStyle()));
    model.set_glassMode(overlayGlassMode());
    model.set_colorScheme(platform::ui::ColorScheme::dark);
    model.set_fontName(overlayFontName());
    model.set_panelFontSize(panelFontSize());
    model.set_transcriptionFontSize(transcriptionFontSize());
    model.set_overlayLiquidGradientEnabled(overlayLiquidGradientEnabled());
    // Worked out once and used twice, for the model here and for the shared configuration at the
    // end, so that both show the same name.
    const std::optional<std::string> microphone = microphoneName(request);
    model.set_microphoneName(microphone);
    model.set_connectedRemoteName(request.connectedRemoteName);
    model.set_showPromptName(showOverlayPromptName());
    model.set_showMicrophoneName(showOverlayMicrophoneName());
    model.set_pendingAutomationSummary(automationSummary(request.pendingAutomation));
    model.set_automationTaskTitle(request.taskTitle);
    model.set_automationCommandText(request.commandText);
    model.set_automationModelSummary(request.modelSummary);
    model.set_automationScriptText(request.scriptText);
    model.set_automationSuccessMessage(request.successMessage);
    model.set_activeSelectedTextPromptProcessingID(request.selectedTextPromptProcessingID);
    model.set_cleanedTranscriptText(state.cleanedText);
    model.set_postProcessedTranscriptText(state.postProcessedText);
    model.set_activePromptPostProcessingPromptID(request.promptID);
    model.set_promptHintText(promptHint(request));
    model.set_terminalContent(request.terminalText ? std::optional(mireluneoverlays::VoiceCaptureOverlayTerminalContent{*request.terminalText})
                                                   : std::nullopt);
    // The model keeps this callback beyond the pass, hence the guarded pointer. It takes a new
    // request at each call, so the automation method is the current one, while the stage is
    // whatever the caller passes.
    model.set_promptNameResolver([self = QPointer<DashboardOverlays>(this)](const VoiceCaptureStage& stage) -> std::optional<std::string> {
        if (!self) return std::nullopt;
        return self->promptName(self->seams_.request(), stage);
    });
    model.set_strings(overlayStrings());
    model.set_sonatraErrorStrings(errorStrings());
    model.set_transcriptionResultStrings(resultStrings());
    const auto x = StorageKeys.siriOverlayOriginX.read(*seams_.defaults);
    const auto y = StorageKeys.siriOverlayOriginY.read(*seams_.defaults);
    // Half an origin counts as none: with x stored as 120 and no y, the model gets null rather
    // than a point with an invented coordinate.
    model.set_siriOverlayOrigin(x && y ? std::optional(platform::Point{*x, *y}) : std::nullopt);

    // These values are shared across the process rather than belonging to one model, so the last
    // overlays to populate decide them. They have to be updated together with the model's fields
    // of the same meaning.
    mireluneoverlays::VoiceCaptureOverlayConfiguration::overlayFontName = overlayFontName();
    mireluneoverlays::VoiceCaptureOverlayConfiguration::panelFontSize = panelFontSize();
    mireluneoverlays::VoiceCaptureOverlayConfiguration::microphoneName = microphone;
}

}  // namespace mirelunefeature

#include "dashboard/DashboardOverlays.h"

#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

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
    if (const auto* recording = std::get_if<VoiceCaptureStage::Recording>(&stage.value)) return &recording->purpose;
    if (const auto* transcribing = std::get_if<VoiceCaptureStage::Transcribing>(&stage.value)) return &transcribing->purpose;
    if (const auto* processing = std::get_if<VoiceCaptureStage::Processing>(&stage.value)) return &processing->purpose;
    return nullptr;
}

const char* automationMethodName(keelbase::AIAutomationMethod method) {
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
    return mireluneoverlays::VoiceCaptureOverlayAutomationSummary{
        proposal->confirmationDisplayText(),
        proposal->method == keelbase::AIAutomationMethod::scriptAutomation
            ? keelbase::AutomationScriptDecoder::structuredProposal(proposal->proposedInstruction)
            : std::nullopt,
        proposal->methodDisplaySummary(), proposal->selectedModelProviderSummary(), proposal->lowConfidenceWarning()};
}

}  // namespace

float DashboardOverlays::voiceCaptureOverlayLiveLevel() const {
    const auto live = dashboard_.voiceCaptureLivePeakLevel();
    const auto snapshot = dashboard_.audioCaptureDebug().lastPeakLevel;
    return live > snapshot ? live : snapshot;
}

std::optional<VoiceCaptureOverlayPresentation> DashboardOverlays::voiceCaptureOverlayPresentation() const {
    const auto& state = dashboard_.sonatraExecutionState();
    const float level = voiceCaptureOverlayLiveLevel();
    VoiceCaptureOverlayPresentation presentation{VoiceCaptureOverlayPhase::processing, level, std::nullopt, state.partialText, std::nullopt, true};
    const auto& stage = state.stage;
    if (stage.is<VoiceCaptureStage::Recording>()) {
        if (dashboard_.isSonatraCapturing()) {
            presentation.phase = VoiceCaptureOverlayPhase::listening;
        } else if (dashboard_.isSonatraAudioCollectionFinishing()) {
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
        return std::nullopt;
    }
    return presentation;
}

std::optional<std::string> DashboardOverlays::voiceCaptureOverlayMicrophoneName() const {
    if (!dashboard_.showOverlayMicrophoneName()) return std::nullopt;
    const auto source =
        dashboard_.voiceCaptureOverlayInputSource() ? dashboard_.voiceCaptureOverlayInputSource() : dashboard_.activeVoiceCaptureInputSource();
    const auto device = dashboard_.selectedTranscriptionInputDevice();
    if (!source || *source == VoiceCaptureInputSource::systemMicrophone) {
        if (device) return device->name;
        return source ? dashboard_.audioCaptureDebug().selectedRouteName : std::nullopt;
    }
    const auto& routes = dashboard_.audioCaptureDebug().availableRoutes;
    const auto remote = std::find_if(routes.begin(), routes.end(), [](const auto& route) { return route.isSiriRemoteVirtualMicrophone(); });
    if (remote == routes.end()) return std::nullopt;
    return remote->name;
}

std::optional<std::string> DashboardOverlays::voiceCaptureOverlayPromptName(const VoiceCaptureStage& stage) const {
    if (!dashboard_.showOverlayPromptName()) return std::nullopt;
    const VoiceCapturePurpose* purpose = capturePurpose(stage);
    if (!purpose) return std::nullopt;
    if (purpose->is<VoiceCapturePurpose::AIAutomation>()) return automationMethodName(dashboard_.activeAIAutomationMethod());
    const auto* prompt = std::get_if<VoiceCapturePurpose::PromptPostProcessing>(&purpose->value);
    if (!prompt || !prompt->promptID) return std::nullopt;
    const keelbase::TranscriptionPrompt* found = voicerequest::prompt(dashboard_.sonatraSettings(), prompt->promptID);
    if (!found) return std::nullopt;
    return found->displayName;
}

std::optional<std::string> DashboardOverlays::voiceCaptureOverlayPromptHint() const {
    const auto id = dashboard_.activePromptPostProcessingPromptID();
    const keelbase::TranscriptionPrompt* found = id ? voicerequest::prompt(dashboard_.sonatraSettings(), id) : nullptr;
    if (!found) return std::nullopt;
    return "Polish: " + found->displayName;
}

void DashboardOverlays::populateOverlayModel() {
    using mireluneoverlays::VoiceOverlayVisualStyle;
    using mirelunestorage::StorageKeys;
    mireluneoverlays::VoiceCaptureOverlayModel& model = model_;
    const auto& state = dashboard_.sonatraExecutionState();
    model.set_shouldShow(shouldShowSonatraStatusOverlay());
    model.set_stage(state.stage);
    model.set_resultSummary(dashboard_.sonatraAutomationResultSummary());
    model.set_resultIsCancellation(dashboard_.sonatraAutomationResultIsCancellation());
    model.set_resultDetail(dashboard_.sonatraAutomationResultDetail());
    model.set_progressDetail(dashboard_.sonatraAutomationProgressDetail());
    model.set_partialText(state.partialText);
    model.set_presentation(voiceCaptureOverlayPresentation());
    model.set_peakLevel(voiceCaptureOverlayLiveLevel());
    model.set_isSonatraCapturing(dashboard_.isSonatraCapturing());
    model.set_isSonatraAudioCollectionFinishing(dashboard_.isSonatraAudioCollectionFinishing());
    model.set_isLocalModelInitializing(dashboard_.isLocalModelInitializing());
    model.set_overlayStyle(dashboard_.overlayStyle());
    model.set_resolvedStyle(mireluneoverlays::resolvedVoiceOverlayStyle(dashboard_.overlayStyle()));
    model.set_glassMode(dashboard_.overlayGlassMode());
    model.set_colorScheme(platform::ui::ColorScheme::dark);
    model.set_fontName(dashboard_.overlayFontName());
    model.set_panelFontSize(dashboard_.panelFontSize());
    model.set_transcriptionFontSize(dashboard_.transcriptionFontSize());
    model.set_overlayLiquidGradientEnabled(dashboard_.overlayLiquidGradientEnabled());
    model.set_microphoneName(voiceCaptureOverlayMicrophoneName());
    model.set_connectedRemoteName(dashboard_.hidDevices().empty() ? std::nullopt : std::optional(dashboard_.hidDevices().front().name));
    model.set_showPromptName(dashboard_.showOverlayPromptName());
    model.set_showMicrophoneName(dashboard_.showOverlayMicrophoneName());
    model.set_pendingAutomationSummary(automationSummary(dashboard_.pendingAIAutomationProposal()));
    model.set_automationTaskTitle(dashboard_.sonatraAutomationTaskTitle());
    model.set_automationCommandText(dashboard_.sonatraAutomationCommandText());
    model.set_automationModelSummary(dashboard_.sonatraAutomationModelSummary());
    model.set_automationScriptText(dashboard_.sonatraAutomationScriptText());
    model.set_automationSuccessMessage(dashboard_.sonatraAutomationSuccessMessage());
    model.set_activeSelectedTextPromptProcessingID(dashboard_.activeSelectedTextPromptProcessingID());
    model.set_cleanedTranscriptText(state.cleanedText);
    model.set_postProcessedTranscriptText(state.postProcessedText);
    model.set_activePromptPostProcessingPromptID(dashboard_.activePromptPostProcessingPromptID());
    model.set_promptHintText(voiceCaptureOverlayPromptHint());
    const auto& terminal = dashboard_.activeGhosttyTerminalSession();
    model.set_terminalContent(terminal ? std::optional(mireluneoverlays::VoiceCaptureOverlayTerminalContent{terminal->copyableText()})
                                       : std::nullopt);
    model.set_promptNameResolver([self = QPointer<MireluneDashboardModel>(&dashboard_)](const VoiceCaptureStage& stage) -> std::optional<std::string> {
        if (!self) return std::nullopt;
        return self->voiceCaptureOverlayPromptName(stage);
    });
    model.set_strings(overlayStrings());
    model.set_sonatraErrorStrings(errorStrings());
    model.set_transcriptionResultStrings(resultStrings());
    const auto x = StorageKeys.siriOverlayOriginX.read(*seams_.defaults);
    const auto y = StorageKeys.siriOverlayOriginY.read(*seams_.defaults);
    model.set_siriOverlayOrigin(x && y ? std::optional(platform::Point{*x, *y}) : std::nullopt);

    mireluneoverlays::VoiceCaptureOverlayConfiguration::overlayFontName = dashboard_.overlayFontName();
    mireluneoverlays::VoiceCaptureOverlayConfiguration::panelFontSize = dashboard_.panelFontSize();
    mireluneoverlays::VoiceCaptureOverlayConfiguration::microphoneName = voiceCaptureOverlayMicrophoneName();
}

}  // namespace mirelunefeature

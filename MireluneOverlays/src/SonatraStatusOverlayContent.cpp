#include <mireluneoverlays/SonatraStatusOverlayContent.h>

#include "CaptureStages.h"

#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/console/AutomationConfirmationFontMetrics.h>
#include <mireluneoverlays/console/AutomationConfirmationWindowLayout.h>
#include <mireluneoverlays/console/AutomationConsoleWindowLayout.h>

#include <base/Text.h>

#include <platform/ui/TextMeasurer.h>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

namespace {

using CaptureStage = keelbase::VoiceCaptureStage;

// The island lays its capture content out as if the screen were this wide.
constexpr double islandLayoutScreenWidth = 460;

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string trimmed = base::trimmed(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

bool isNonEmpty(const std::optional<std::string>& text) { return trimmedNonEmpty(text).has_value(); }

double measuredTextWidth(const std::string& text, const platform::ui::FontSpec& font) {
    return platform::ui::TextMeasurer::shared().width(text, font);
}

}  // namespace

SonatraStatusOverlayContent::SonatraStatusOverlayContent(const VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen, Inputs inputs)
    : model_(model), targetScreen_(std::move(targetScreen)), inputs_(std::move(inputs)) {}

void SonatraStatusOverlayContent::update(Inputs inputs) {
    if (inputs.stage != inputs_.stage) didCopyTerminalResult_ = false;
    inputs_ = std::move(inputs);
}

bool SonatraStatusOverlayContent::isDynamicIslandStyle() const {
    return resolvedVoiceOverlayStyle(model_.overlayStyle()) == VoiceOverlayVisualStyle::dynamicIsland;
}

bool SonatraStatusOverlayContent::isSiriStyle() const { return resolvedVoiceOverlayStyle(model_.overlayStyle()) == VoiceOverlayVisualStyle::siri; }

double SonatraStatusOverlayContent::currentNotchWidth() const { return targetScreen_.resolvedNotchSize().width; }
double SonatraStatusOverlayContent::currentNotchHeight() const { return targetScreen_.resolvedNotchSize().height; }

std::optional<std::string> SonatraStatusOverlayContent::promptNameText() const { return model_.voiceCaptureOverlayPromptName(inputs_.stage); }

bool SonatraStatusOverlayContent::isCompactPromptProcessing() const {
    const auto& active = model_.activeSelectedTextPromptProcessingID();
    const auto* processing = std::get_if<CaptureStage::Processing>(&inputs_.stage.value);
    if (!active || !processing) return false;
    const auto* prompt = std::get_if<keelbase::VoiceCapturePurpose::PromptPostProcessing>(&processing->purpose.value);
    return prompt && prompt->promptID && *prompt->promptID == *active;
}

VoiceCaptureOverlayPhase SonatraStatusOverlayContent::capturePhase() const {
    if (inputs_.stage.is<CaptureStage::Recording>()) {
        if (model_.isSonatraAudioCollectionFinishing()) return VoiceCaptureOverlayPhase::transcribing;
        return model_.isSonatraCapturing() ? VoiceCaptureOverlayPhase::listening : VoiceCaptureOverlayPhase::armed;
    }
    return inputs_.stage.is<CaptureStage::Processing>() ? VoiceCaptureOverlayPhase::processing : VoiceCaptureOverlayPhase::transcribing;
}

std::optional<std::string> SonatraStatusOverlayContent::captureStatusText() const {
    const auto& strings = model_.strings();
    if (inputs_.stage.is<CaptureStage::Recording>()) {
        if (model_.isSonatraAudioCollectionFinishing()) return strings.transcribingStatus;
        if (model_.isSonatraCapturing()) return std::nullopt;
        return strings.holdMicStatus;
    }
    if (inputs_.stage.is<CaptureStage::Transcribing>())
        return model_.isLocalModelInitializing() ? strings.initializingModelsStatus : strings.transcribingStatus;
    if (inputs_.stage.is<CaptureStage::Processing>()) return strings.preparingStatus;
    return std::nullopt;
}

VoiceCaptureOverlayPresentation SonatraStatusOverlayContent::capturePresentation() const {
    return {capturePhase(),
            model_.peakLevel(),
            captureStatusText(),
            inputs_.rawLiveTranscriptionText,
            isCompactPromptProcessing() ? std::nullopt : promptNameText(),
            inputs_.isSiriOrbVisible};
}

VoiceCaptureOverlayPresentation SonatraStatusOverlayContent::idlePresentation() const {
    return {VoiceCaptureOverlayPhase::idle, 0, std::nullopt, std::nullopt, std::nullopt, inputs_.isSiriOrbVisible};
}

std::optional<std::string> SonatraStatusOverlayContent::automationRunningDetail() const { return trimmedNonEmpty(inputs_.progressDetail); }

std::string SonatraStatusOverlayContent::automationRunningSummary() const {
    for (const auto* candidate : {&model_.automationTaskTitle(), &model_.cleanedTranscriptText(), &model_.postProcessedTranscriptText(),
                                  &inputs_.resultSummary})
        if (auto text = trimmedNonEmpty(*candidate)) return *text;
    return model_.strings().runningSummaryFallback;
}

const char* SonatraStatusOverlayContent::statusCardSymbol() const {
    return model_.resultIsCancellation() ? "xmark.circle.fill" : "checkmark.circle.fill";
}

std::string SonatraStatusOverlayContent::automationCommandText() const {
    if (auto command = trimmedNonEmpty(model_.automationCommandText())) return *command;
    return automationRunningSummary();
}

std::optional<std::string> SonatraStatusOverlayContent::automationScriptText() const {
    return isNonEmpty(model_.automationScriptText()) ? model_.automationScriptText() : std::nullopt;
}

std::string SonatraStatusOverlayContent::automationConfirmationText() const {
    if (const auto& summary = model_.pendingAutomationSummary()) return summary->confirmationDisplayText;
    return model_.postProcessedTranscriptText().value_or("");
}

double SonatraStatusOverlayContent::confirmationPromptMinimumWidth() const {
    const std::string text = automationConfirmationText();
    if (text.empty()) return 0;
    return std::min(measuredTextWidth(text, platform::ui::FontSpec::system(std::max(model_.panelFontSize() - 2, 10.0))), 260.0);
}

double SonatraStatusOverlayContent::standardConfirmationCardWidth() const {
    return AutomationConfirmationWindowLayout::standardCardWidth(model_.strings(), model_.panelFontSize(), targetScreen_);
}

double SonatraStatusOverlayContent::dynamicIslandConfirmationWidth() const {
    const double p = std::clamp(confirmationPromptMinimumWidth(), 150.0, 260.0);
    const auto font = platform::ui::FontSpec::system(std::max(model_.panelFontSize() - 2.5, 9.5), platform::ui::semiboldWeight);
    const auto buttonWidth = [&](const std::string& title) { return std::ceil(measuredTextWidth(title, font) + 34); };
    const double b = std::max(buttonWidth(model_.strings().confirmButton), buttonWidth(model_.strings().cancelButton));
    const double wanted = std::max(p + b + 44, 320.0);
    const double cap = std::max(std::min(targetScreen_.visibleFrame.size.width - 96, 460.0), 320.0);
    return std::min(cap, wanted);
}

double SonatraStatusOverlayContent::dynamicIslandConfirmationHeight() const {
    return std::min(std::max(model_.panelFontSize() - 13, 0.0) * 7 + 180, 320.0);
}

std::optional<std::string> SonatraStatusOverlayContent::liveTranscriptionText() const {
    return VoiceCaptureOverlayLayout::truncatedLiveText(inputs_.rawLiveTranscriptionText, model_.transcriptionFontSize(), true,
                                                        currentNotchWidth(), islandLayoutScreenWidth);
}

platform::Size SonatraStatusOverlayContent::captureOverlayContentSize() const {
    return VoiceCaptureOverlayLayout::contentSize(liveTranscriptionText(), promptNameText(), model_.transcriptionFontSize(), currentNotchWidth(),
                                                  currentNotchHeight(), true, islandLayoutScreenWidth);
}

double SonatraStatusOverlayContent::targetWidth() const {
    if (isCompactPromptProcessing()) return VoiceCaptureOverlayLayout::promptHintWidth(promptNameText(), model_.panelFontSize(), true);
    if (!isDynamicIslandStyle()) return 0;
    const auto& stage = inputs_.stage;
    if (isCaptureStage(stage) || stage.is<CaptureStage::Failed>()) return captureOverlayContentSize().width;
    if (stage.is<CaptureStage::AwaitingAutomationConfirmation>()) return dynamicIslandConfirmationWidth();
    if (stage.is<CaptureStage::Idle>()) return inputs_.resultDetail ? 340 : 280;
    return 0;
}

double SonatraStatusOverlayContent::targetHeight() const {
    if (isCompactPromptProcessing()) return std::max(model_.panelFontSize() + 12, 24.0);
    if (!isDynamicIslandStyle()) return 0;
    const auto& stage = inputs_.stage;
    if (isCaptureStage(stage) || stage.is<CaptureStage::Failed>()) return captureOverlayContentSize().height;
    if (stage.is<CaptureStage::AwaitingAutomationConfirmation>()) return dynamicIslandConfirmationHeight();
    if (stage.is<CaptureStage::Idle>()) return inputs_.resultDetail ? 190 : 120;
    return 0;
}

SonatraStatusOverlayContent::StageContent SonatraStatusOverlayContent::contentForStage() const {
    const auto& stage = inputs_.stage;
    if (isCaptureStage(stage)) return StageContent::captureIndicator;
    if (stage.is<CaptureStage::AwaitingAutomationConfirmation>()) return StageContent::confirmationCard;
    if (usesAutomationConsoleWindowChrome(stage)) return StageContent::automationConsole;
    if (stage.is<CaptureStage::Idle>()) {
        if (inputs_.resultSummary) return StageContent::statusCard;
        if (isSiriStyle()) return StageContent::idleIndicator;
    }
    return StageContent::nothing;
}

SonatraStatusOverlayContent::Composition SonatraStatusOverlayContent::composition() const {
    if (usesAutomationConsoleWindowChrome(inputs_.stage)) return Composition::console;
    if (isCompactPromptProcessing()) return Composition::compactPill;
    if (isDynamicIslandStyle()) return Composition::island;
    return Composition::plain;
}

bool SonatraStatusOverlayContent::showsPromptHint(bool showsSpinner) const { return showsSpinner || promptHintShowsName(); }

bool SonatraStatusOverlayContent::promptHintShowsName() const { return isCompactPromptProcessing() && promptNameText().has_value(); }

bool SonatraStatusOverlayContent::promptHintUsesLiquidGlass() const { return !isDynamicIslandStyle() && model_.overlayLiquidGradientEnabled(); }

SonatraStatusOverlayContent::Backdrop SonatraStatusOverlayContent::backdrop() const {
    if (isDynamicIslandStyle()) return Backdrop::island;
    return model_.overlayLiquidGradientEnabled() ? Backdrop::liquidGlass : Backdrop::material;
}

NotchShape SonatraStatusOverlayContent::islandBackdropShape() const {
    const double height = targetHeight();
    return {10, height > currentNotchHeight() + 2 ? 20 : height / 2};
}

}  // namespace mireluneoverlays

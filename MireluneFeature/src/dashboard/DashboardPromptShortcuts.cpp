#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/DashboardSystemInput.h>

#include "dashboard/DashboardOverlays.h"
#include "dashboard/VoiceRequestSupport.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <sonatra/runtime/PromptOutputParser.h>
#include <sonatra/runtime/SecretRedactor.h>

#include <base/Text.h>
#include <platform/Accessibility.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

using keelbase::TranscriptionPrompt;
using keelbase::TranscriptionPromptMode;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;

// The stage moved to `promptID`, for a transcription or prompt request that records,
// transcribes or processes; none for every other stage.
std::optional<VoiceCaptureStage> retargeted(const VoiceCaptureStage& stage, const std::string& promptID) {
    return std::visit(
        [&](const auto& current) -> std::optional<VoiceCaptureStage> {
            using Case = std::decay_t<decltype(current)>;
            if constexpr (std::is_same_v<Case, VoiceCaptureStage::Recording> || std::is_same_v<Case, VoiceCaptureStage::Transcribing> ||
                          std::is_same_v<Case, VoiceCaptureStage::Processing>) {
                if (!current.purpose.template is<VoiceCapturePurpose::Transcription>() &&
                    !current.purpose.template is<VoiceCapturePurpose::PromptPostProcessing>())
                    return std::nullopt;
                return VoiceCaptureStage{Case{current.requestID, VoiceCapturePurpose::promptPostProcessing(promptID)}};
            } else {
                return std::nullopt;
            }
        },
        stage.value);
}

}  // namespace

QCoro::Task<void> MireluneDashboardModel::handlePromptShortcut(std::string promptID) {
    const TranscriptionPrompt* found = voicerequest::prompt(sonatraSettings(), promptID);
    if (!found) co_return;
    const TranscriptionPrompt prompt = *found;
    if (activeSelectedTextPromptProcessingID()) cancelSelectedTextPromptProcessing(false);
    if (retargetActiveVoiceCapture(prompt)) co_return;
    if (!systemInput_) {
        beginTranscriptionCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
        co_return;
    }
    const QPointer<MireluneDashboardModel> self(this);
    if (prompt.mode != TranscriptionPromptMode::rewrite) {
        const auto selection = co_await systemInput_->selectedTextTarget();
        if (!self) co_return;
        if (selection)
            startSelectedTextPromptProcessing(prompt, selection->text, selection->target);
        else
            beginTranscriptionCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
        co_return;
    }

    const auto selection = co_await systemInput_->selectedTextTargetWithContext();
    if (!self) co_return;
    if (selection) {
        setTextTargetBeforeRewrite(selection->target);
        set_selectedTextBeforeRewrite(selection->selectedText);
        set_focusedFieldTextBeforeRewrite(selection->surroundingText);
        set_rewriteSourceText(selection->selectedText);
        set_isSelectionBasedRewrite(true);
    } else {
        const auto target = systemInput_->focusedTextTarget();
        const std::string value = target ? base::trimmed(systemInput_->focusedFieldText(*target).value_or("")) : std::string();
        if (value.empty()) {
            appendLiveEventLines({"No text field found to rewrite"});
            co_return;
        }
        setTextTargetBeforeRewrite(target);
        set_selectedTextBeforeRewrite(std::nullopt);
        set_focusedFieldTextBeforeRewrite(value);
        set_rewriteSourceText(value);
        set_isSelectionBasedRewrite(false);
    }
    beginTranscriptionCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
}

bool MireluneDashboardModel::retargetActiveVoiceCapture(const TranscriptionPrompt& prompt) {
    if (activeSelectedTextPromptProcessingID()) return false;
    set_rawOutputCaptureArmed(false);
    const std::optional<VoiceCaptureStage> stage = retargeted(sonatraExecutionState().stage, prompt.id);
    if (!stage) return false;

    if (prompt.mode == TranscriptionPromptMode::rewrite && !rewriteSourceText() && systemInput_) {
        if (const auto target = systemInput_->focusedTextTarget()) {
            const auto selected = systemInput_->selectedText(*target);
            const auto value = systemInput_->focusedFieldText(*target);
            if (selected && !base::isBlank(*selected)) {
                setTextTargetBeforeRewrite(target);
                set_selectedTextBeforeRewrite(selected);
                set_focusedFieldTextBeforeRewrite(value);
                set_rewriteSourceText(selected);
                set_isSelectionBasedRewrite(true);
            } else if (value && !base::isBlank(*value)) {
                setTextTargetBeforeRewrite(target);
                set_selectedTextBeforeRewrite(std::nullopt);
                set_focusedFieldTextBeforeRewrite(base::trimmed(*value));
                set_rewriteSourceText(base::trimmed(*value));
                set_isSelectionBasedRewrite(false);
            }
        }
    }

    modify_sonatraExecutionState([&](keelbase::SonatraExecutionState& state) { state.stage = *stage; });
    set_sonatraAutomationResultSummary(voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", prompt.displayName));
    appendLiveEventLines({voicerequest::format("Dashboard.TranscriptionArmedLogFormat", prompt.displayName)});
    refreshVoiceCaptureOverlayLayout();
    syncVoiceCaptureOverlay(3.0);
    return true;
}

void MireluneDashboardModel::startSelectedTextPromptProcessing(const TranscriptionPrompt& prompt, const std::string& selectedText,
                                                               const TextInputInjection::TextTarget& target) {
    if (activeSelectedTextPromptTask_) activeSelectedTextPromptTask_->cancel();
    const base::UUID requestID = base::UUID::random();
    activeSelectedTextPromptRequestID_ = requestID;
    const DashboardTask task;
    activeSelectedTextPromptTask_ = task;
    [](QPointer<MireluneDashboardModel> self, TranscriptionPrompt prompt, std::string selectedText, TextInputInjection::TextTarget target,
       base::UUID requestID) -> QCoro::Task<void> {
        if (!self) co_return;
        co_await self->applyPrompt(std::move(prompt), std::move(selectedText), std::move(target), requestID);
    }(QPointer<MireluneDashboardModel>(this), prompt, selectedText, target, requestID);
}

QCoro::Task<void> MireluneDashboardModel::applyPrompt(TranscriptionPrompt prompt, std::string selectedText, TextInputInjection::TextTarget target,
                                                      base::UUID requestID) {
    const std::optional<DashboardTask> task = activeSelectedTextPromptTask_;
    const VoiceCaptureStage running = VoiceCaptureStage::processing(requestID, VoiceCapturePurpose::promptPostProcessing(prompt.id));
    dismissTranscriptionResultOverlay();
    set_latestDebugInfo({});
    set_sonatraAutomationResultSummary(voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", prompt.displayName));
    set_activeSelectedTextPromptProcessingID(prompt.id);
    activeSelectedTextPromptRequestID_ = requestID;
    keelbase::SonatraExecutionState state;
    state.stage = running;
    state.recognizedText = selectedText;
    state.cleanedText = selectedText;
    state.selectedProviderID = sonatraSettings().selectedTranscriptionProviderID;
    set_sonatraExecutionState(state);
    syncVoiceCaptureOverlay(3.0);

    const QPointer<MireluneDashboardModel> self(this);
    std::optional<keelbase::PromptPostProcessResult> result;
    try {
        result = co_await postProcessTranscript(selectedText, sonatraSettings(), prompt.id);
    } catch (const std::exception& error) {
        if (!self) co_return;
        const std::string message = sonatra::SecretRedactor::redact(sonatraFailureMessage(error));
        modify_latestDebugInfo([&](keelbase::SonatraDebugInfo& info) { info.lastError = message; });
        appendLiveEventLines({voicerequest::format("Dashboard.PromptProcessingFailedLogFormat", message)});
    }
    if (!self) co_return;

    const bool stale = (task && task->isCancelled()) || activeSelectedTextPromptRequestID_ != requestID || sonatraExecutionState().stage != running;
    const auto endRun = [this] {
        set_activeSelectedTextPromptProcessingID(std::nullopt);
        activeSelectedTextPromptRequestID_.reset();
        activeSelectedTextPromptTask_.reset();
    };
    if (stale) {
        if (activeSelectedTextPromptRequestID_ == requestID) endRun();
        co_return;
    }
    if (!result || base::isBlank(result->text)) {
        set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
        set_sonatraAutomationResultSummary(std::nullopt);
        endRun();
        syncVoiceCaptureOverlay(3.0);
        co_return;
    }

    std::string finalText = base::trimmed(result->text);
    std::optional<std::vector<keelbase::RewriteChoice>> choices;
    if (prompt.enableMultipleChoices) {
        choices = sonatra::PromptOutputParser::parseMultipleChoicesStructured(finalText, selectedText);
        if (choices && choices->empty()) choices.reset();
        if (choices) finalText = choices->front().text;
    }
    keelbase::SonatraDebugInfo info;
    info.promptModelID = result->modelID;
    info.promptDurationMs = result->elapsedMilliseconds;
    info.promptRequest = result->rawRequestDebug;
    info.promptResponse = result->rawResponseDebug;
    info.lastError = latestDebugInfo().lastError;
    set_latestDebugInfo(info);

    keelbase::SonatraExecutionState finished;
    finished.stage = VoiceCaptureStage::idle();
    finished.recognizedText = selectedText;
    finished.cleanedText = selectedText;
    finished.postProcessedText = finalText;
    finished.selectedProviderID = result->providerID;
    finished.selectedModelID = result->modelID;
    set_sonatraExecutionState(finished);
    set_sonatraAutomationResultSummary(std::nullopt);
    endRun();
    syncVoiceCaptureOverlay(3.0);

    if (!choices) {
        if (environment_.accessibility && environment_.accessibility->isProcessTrusted() && systemInput_) {
            if (!target.element || !systemInput_->setSelectedText(target, finalText)) systemInput_->pasteTextReplacingSelection(finalText, false);
        }
    } else {
        setTextTargetBeforeRewrite(target);
        set_rewriteSourceText(selectedText);
        set_isSelectionBasedRewrite(true);
        presentTranscriptionResultIfNeeded(finalText, choices, selectedText, std::nullopt, mireluneoverlays::TranscriptionResultPresentation::Mode::rewrite,
                                           true);
    }
    appendLiveEventLines({"Polish applied with " + prompt.displayName + ": " + finalText});
}

void MireluneDashboardModel::cancelSelectedTextPromptProcessing(bool playSound) {
    if (playSound) overlays_->playOverlaySound(mireluneoverlays::OverlaySoundEffect::cancel);
    if (activeSelectedTextPromptTask_) activeSelectedTextPromptTask_->cancel();
    activeSelectedTextPromptTask_.reset();
    activeSelectedTextPromptRequestID_.reset();
    set_activeSelectedTextPromptProcessingID(std::nullopt);
    set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    set_sonatraAutomationResultSummary(std::nullopt);
    syncVoiceCaptureOverlay(3.0);
    overlayModel_->set_sonatraErrorPresentation(std::nullopt);
    syncSelectMouseRoutingSuppression();
    syncSonatraErrorOverlay();
}

}  // namespace mirelunefeature

#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/VoiceRequestSupport.h"
#include "dashboard/delivery/DashboardResultDelivery.h"

#include <sonatra/runtime/PromptOutputParser.h>
#include <sonatra/runtime/SecretRedactor.h>

#include <base/Text.h>
#include <platform/Accessibility.h>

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

DashboardPromptShortcuts::DashboardPromptShortcuts(MireluneDashboardModel& dashboard, Seams seams)
    : dashboard_(dashboard), seams_(std::move(seams)) {}

QCoro::Task<void> DashboardPromptShortcuts::handlePromptShortcut(std::string promptID) {
    const TranscriptionPrompt* found = voicerequest::prompt(dashboard_.sonatraSettings(), promptID);
    if (!found) co_return;
    const TranscriptionPrompt prompt = *found;
    if (dashboard_.activeSelectedTextPromptProcessingID()) cancelSelectedTextPromptProcessing(false);
    if (retargetActiveVoiceCapture(prompt)) co_return;
    DashboardSystemInput* const input = seams_.input;
    if (!input) {
        dashboard_.beginTranscriptionCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
        co_return;
    }
    const base::LivenessWatch alive = liveness_.watch();
    if (prompt.mode != TranscriptionPromptMode::rewrite) {
        const auto selection = co_await input->selectedTextTarget();
        if (!alive) co_return;
        if (selection)
            startSelectedTextPromptProcessing(prompt, selection->text, selection->target);
        else
            dashboard_.beginTranscriptionCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
        co_return;
    }

    const auto selection = co_await input->selectedTextTargetWithContext();
    if (!alive) co_return;
    if (selection) {
        seams_.delivery->setRewriteTarget(selection->target);
        dashboard_.set_selectedTextBeforeRewrite(selection->selectedText);
        dashboard_.set_focusedFieldTextBeforeRewrite(selection->surroundingText);
        dashboard_.set_rewriteSourceText(selection->selectedText);
        dashboard_.set_isSelectionBasedRewrite(true);
    } else {
        const auto target = input->focusedTextTarget();
        const std::string value = target ? base::trimmed(input->focusedFieldText(*target).value_or("")) : std::string();
        if (value.empty()) {
            dashboard_.appendLiveEventLines({"No text field found to rewrite"});
            co_return;
        }
        seams_.delivery->setRewriteTarget(target);
        dashboard_.set_selectedTextBeforeRewrite(std::nullopt);
        dashboard_.set_focusedFieldTextBeforeRewrite(value);
        dashboard_.set_rewriteSourceText(value);
        dashboard_.set_isSelectionBasedRewrite(false);
    }
    dashboard_.beginTranscriptionCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
}

bool DashboardPromptShortcuts::retargetActiveVoiceCapture(const TranscriptionPrompt& prompt) {
    if (dashboard_.activeSelectedTextPromptProcessingID()) return false;
    dashboard_.set_rawOutputCaptureArmed(false);
    const std::optional<VoiceCaptureStage> stage = retargeted(dashboard_.sonatraExecutionState().stage, prompt.id);
    if (!stage) return false;

    if (prompt.mode == TranscriptionPromptMode::rewrite && !dashboard_.rewriteSourceText() && seams_.input) {
        DashboardSystemInput& input = *seams_.input;
        if (const auto target = input.focusedTextTarget()) {
            const auto selected = input.selectedText(*target);
            const auto value = input.focusedFieldText(*target);
            if (selected && !base::isBlank(*selected)) {
                seams_.delivery->setRewriteTarget(target);
                dashboard_.set_selectedTextBeforeRewrite(selected);
                dashboard_.set_focusedFieldTextBeforeRewrite(value);
                dashboard_.set_rewriteSourceText(selected);
                dashboard_.set_isSelectionBasedRewrite(true);
            } else if (value && !base::isBlank(*value)) {
                seams_.delivery->setRewriteTarget(target);
                dashboard_.set_selectedTextBeforeRewrite(std::nullopt);
                dashboard_.set_focusedFieldTextBeforeRewrite(base::trimmed(*value));
                dashboard_.set_rewriteSourceText(base::trimmed(*value));
                dashboard_.set_isSelectionBasedRewrite(false);
            }
        }
    }

    dashboard_.modify_sonatraExecutionState([&](keelbase::SonatraExecutionState& state) { state.stage = *stage; });
    dashboard_.set_sonatraAutomationResultSummary(voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", prompt.displayName));
    dashboard_.appendLiveEventLines({voicerequest::format("Dashboard.TranscriptionArmedLogFormat", prompt.displayName)});
    dashboard_.refreshVoiceCaptureOverlayLayout();
    dashboard_.syncVoiceCaptureOverlay(3.0);
    return true;
}

void DashboardPromptShortcuts::startSelectedTextPromptProcessing(const TranscriptionPrompt& prompt, const std::string& selectedText,
                                                                 const TextInputInjection::TextTarget& target) {
    if (activeSelectedTextPromptTask_) activeSelectedTextPromptTask_->cancel();
    const base::UUID requestID = base::UUID::random();
    activeSelectedTextPromptRequestID_ = requestID;
    const DashboardTask task;
    activeSelectedTextPromptTask_ = task;
    [](base::LivenessWatch alive, DashboardPromptShortcuts* self, TranscriptionPrompt prompt, std::string selectedText,
       TextInputInjection::TextTarget target, base::UUID requestID) -> QCoro::Task<void> {
        if (!alive) co_return;
        auto applyingPrompt = self->applyPrompt(std::move(prompt), std::move(selectedText), std::move(target), requestID);
        co_await std::move(applyingPrompt);
    }(liveness_.watch(), this, prompt, selectedText, target, requestID);
}

QCoro::Task<void> DashboardPromptShortcuts::applyPrompt(TranscriptionPrompt prompt, std::string selectedText, TextInputInjection::TextTarget target,
                                                        base::UUID requestID) {
    MireluneDashboardModel& dashboard = dashboard_;
    const std::optional<DashboardTask> task = activeSelectedTextPromptTask_;
    const VoiceCaptureStage running = VoiceCaptureStage::processing(requestID, VoiceCapturePurpose::promptPostProcessing(prompt.id));
    dashboard.dismissTranscriptionResultOverlay();
    dashboard.set_latestDebugInfo({});
    dashboard.set_sonatraAutomationResultSummary(voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", prompt.displayName));
    dashboard.set_activeSelectedTextPromptProcessingID(prompt.id);
    activeSelectedTextPromptRequestID_ = requestID;
    keelbase::SonatraExecutionState state;
    state.stage = running;
    state.recognizedText = selectedText;
    state.cleanedText = selectedText;
    state.selectedProviderID = dashboard.sonatraSettings().selectedTranscriptionProviderID;
    dashboard.set_sonatraExecutionState(state);
    dashboard.syncVoiceCaptureOverlay(3.0);

    const base::LivenessWatch alive = liveness_.watch();
    std::optional<keelbase::PromptPostProcessResult> result;
    try {
        auto postProcessing = seams_.delivery->postProcessTranscript(selectedText, dashboard.sonatraSettings(), prompt.id);
        result = co_await std::move(postProcessing);
    } catch (const std::exception& error) {
        if (!alive) co_return;
        const std::string message = sonatra::SecretRedactor::redact(MireluneDashboardModel::sonatraFailureMessage(error));
        dashboard.modify_latestDebugInfo([&](keelbase::SonatraDebugInfo& info) { info.lastError = message; });
        dashboard.appendLiveEventLines({voicerequest::format("Dashboard.PromptProcessingFailedLogFormat", message)});
    }
    if (!alive) co_return;

    const bool stale =
        (task && task->isCancelled()) || activeSelectedTextPromptRequestID_ != requestID || dashboard.sonatraExecutionState().stage != running;
    const auto endRun = [this] {
        dashboard_.set_activeSelectedTextPromptProcessingID(std::nullopt);
        activeSelectedTextPromptRequestID_.reset();
        activeSelectedTextPromptTask_.reset();
    };
    if (stale) {
        if (activeSelectedTextPromptRequestID_ == requestID) endRun();
        co_return;
    }
    if (!result || base::isBlank(result->text)) {
        dashboard.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
        dashboard.set_sonatraAutomationResultSummary(std::nullopt);
        endRun();
        dashboard.syncVoiceCaptureOverlay(3.0);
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
    info.lastError = dashboard.latestDebugInfo().lastError;
    dashboard.set_latestDebugInfo(info);

    keelbase::SonatraExecutionState finished;
    finished.stage = VoiceCaptureStage::idle();
    finished.recognizedText = selectedText;
    finished.cleanedText = selectedText;
    finished.postProcessedText = finalText;
    finished.selectedProviderID = result->providerID;
    finished.selectedModelID = result->modelID;
    dashboard.set_sonatraExecutionState(finished);
    dashboard.set_sonatraAutomationResultSummary(std::nullopt);
    endRun();
    dashboard.syncVoiceCaptureOverlay(3.0);

    if (!choices) {
        if (seams_.accessibility && seams_.accessibility->isProcessTrusted() && seams_.input) {
            DashboardSystemInput& input = *seams_.input;
            if (!target.element || !input.setSelectedText(target, finalText)) input.pasteTextReplacingSelection(finalText, false);
        }
    } else {
        seams_.delivery->setRewriteTarget(target);
        dashboard.set_rewriteSourceText(selectedText);
        dashboard.set_isSelectionBasedRewrite(true);
        seams_.delivery->presentTranscriptionResultIfNeeded(finalText, choices, selectedText, std::nullopt,
                                                            mireluneoverlays::TranscriptionResultPresentation::Mode::rewrite, true);
    }
    dashboard.appendLiveEventLines({"Polish applied with " + prompt.displayName + ": " + finalText});
}

void DashboardPromptShortcuts::cancelSelectedTextPromptProcessing(bool playSound) {
    if (playSound && seams_.playSound) seams_.playSound(mireluneoverlays::OverlaySoundEffect::cancel);
    if (activeSelectedTextPromptTask_) activeSelectedTextPromptTask_->cancel();
    activeSelectedTextPromptTask_.reset();
    activeSelectedTextPromptRequestID_.reset();
    dashboard_.set_activeSelectedTextPromptProcessingID(std::nullopt);
    dashboard_.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    dashboard_.set_sonatraAutomationResultSummary(std::nullopt);
    dashboard_.syncVoiceCaptureOverlay(3.0);
    dashboard_.setSonatraErrorPresentation(std::nullopt);
    dashboard_.syncSonatraErrorOverlay();
}

}  // namespace mirelunefeature

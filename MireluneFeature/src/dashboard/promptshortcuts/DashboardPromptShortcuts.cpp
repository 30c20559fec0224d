/*
 * Runs a prompt from its shortcut in one of three ways: it moves a capture already under way to
 * the prompt, applies the prompt to the selected text, or begins a new capture for it. Rewrite
 * prompts first store the text to be rewritten and its target, then record the spoken instruction.
 * A run on selected text is known by its request ID, its task and the execution stage; after the
 * model's answer these are compared again, so a replaced or cancelled run delivers nothing. Code
 * that resumes after a wait checks the liveness watch before it touches the object.
 */
#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceRequestState.h>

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
                // Test and automation captures keep their purpose, so a prompt shortcut cannot
                // take them over.
                if (!current.purpose.template is<VoiceCapturePurpose::Transcription>() &&
                    !current.purpose.template is<VoiceCapturePurpose::PromptPostProcessing>())
                    return std::nullopt;
                // The same case with the same request ID, so the running request goes on and only
                // its purpose changes: recording R for a transcription becomes recording R for the
                // prompt.
                return VoiceCaptureStage{Case{current.requestID, VoiceCapturePurpose::promptPostProcessing(promptID)}};
            } else {
                return std::nullopt;
            }
        },
        stage.value);
}

}  // namespace

// The reference is bound to the state held by the stored seams, so the seams must be initialised
// first and their state must not be null.
DashboardPromptShortcuts::DashboardPromptShortcuts(Seams seams) : seams_(std::move(seams)), state_(*seams_.state) {}

void DashboardPromptShortcuts::syncVoiceCaptureOverlay() {
    if (seams_.overlays) seams_.overlays->syncVoiceCaptureOverlay(3.0);
}

void DashboardPromptShortcuts::log(std::string line) { seams_.log({std::move(line)}); }

const std::optional<base::UUID>& DashboardPromptShortcuts::activeSelectedTextPromptRequestID() const { return activeSelectedTextPromptRequestID_; }
void DashboardPromptShortcuts::setActiveSelectedTextPromptRequestID(std::optional<base::UUID> id) { activeSelectedTextPromptRequestID_ = std::move(id); }
std::optional<DashboardTask>& DashboardPromptShortcuts::activeSelectedTextPromptTask() { return activeSelectedTextPromptTask_; }

// Tries the cheapest route first: an unknown ID does nothing, an active capture is retargeted, and
// only then is the focused application asked for its text. The prompt is copied so that it stays
// the same across the waits.
QCoro::Task<void> DashboardPromptShortcuts::handlePromptShortcut(std::string promptID) {
    const TranscriptionPrompt* found = voicerequest::prompt(state_.sonatraSettings(), promptID);
    if (!found) co_return;
    const TranscriptionPrompt prompt = *found;
    // Has to come before the retargeting, which refuses while a selected-text run is active. The
    // cancel leaves the state idle, so the shortcut then starts afresh instead of changing the old
    // run. No cancel sound is played.
    if (state_.activeSelectedTextPromptProcessingID()) cancelSelectedTextPromptProcessing(false);
    if (retargetActiveVoiceCapture(prompt)) co_return;
    DashboardSystemInput* const input = seams_.input;
    if (!input) {
        seams_.beginCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
        co_return;
    }
    const base::LivenessWatch alive = liveness_.watch();
    // Other prompts work on the selection at once, without recording; lacking a selection, they
    // record speech to work on.
    if (prompt.mode != TranscriptionPromptMode::rewrite) {
        const auto selection = co_await input->selectedTextTarget();
        if (!alive) co_return;
        if (selection)
            startSelectedTextPromptProcessing(prompt, selection->text, selection->target);
        else
            seams_.beginCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
        co_return;
    }

    const auto selection = co_await input->selectedTextTargetWithContext();
    if (!alive) co_return;
    // The target and the source text are stored before the capture begins, so that they are there
    // when the spoken instruction has been transcribed.
    if (selection) {
        seams_.delivery->setRewriteTarget(selection->target);
        state_.set_selectedTextBeforeRewrite(selection->selectedText);
        state_.set_focusedFieldTextBeforeRewrite(selection->surroundingText);
        state_.set_rewriteSourceText(selection->selectedText);
        state_.set_isSelectionBasedRewrite(true);
    } else {
        const auto target = input->focusedTextTarget();
        // Without a selection the whole field is the source, trimmed: "  hi  " gives "hi". A field
        // of blanks counts as empty, like no field, and then no capture begins.
        const std::string value = target ? base::trimmed(input->focusedFieldText(*target).value_or("")) : std::string();
        if (value.empty()) {
            log("No text field found to rewrite");
            co_return;
        }
        seams_.delivery->setRewriteTarget(target);
        state_.set_selectedTextBeforeRewrite(std::nullopt);
        state_.set_focusedFieldTextBeforeRewrite(value);
        state_.set_rewriteSourceText(value);
        state_.set_isSelectionBasedRewrite(false);
    }
    seams_.beginCapture(prompt.id, VoiceCaptureInputSource::systemMicrophone);
}

// Returns true when a running capture now belongs to the prompt, and false when the caller has to
// start something itself.
bool DashboardPromptShortcuts::retargetActiveVoiceCapture(const TranscriptionPrompt& prompt) {
    if (state_.activeSelectedTextPromptProcessingID()) return false;
    // Done ahead of the stage check, so raw output is disarmed even when there turns out to be no
    // capture to move.
    state_.set_rawOutputCaptureArmed(false);
    const std::optional<VoiceCaptureStage> stage = retargeted(state_.sonatraExecutionState().stage, prompt.id);
    if (!stage) return false;

    // A source text stored earlier is kept. When neither a selection nor a field value is found,
    // the capture is still moved to the prompt, just without a source.
    if (prompt.mode == TranscriptionPromptMode::rewrite && !state_.rewriteSourceText() && seams_.input) {
        DashboardSystemInput& input = *seams_.input;
        if (const auto target = input.focusedTextTarget()) {
            const auto selected = input.selectedText(*target);
            const auto value = input.focusedFieldText(*target);
            // A selection that is not blank wins over the field's value and is stored as it
            // stands, while the value of a whole field is trimmed.
            if (selected && !base::isBlank(*selected)) {
                seams_.delivery->setRewriteTarget(target);
                state_.set_selectedTextBeforeRewrite(selected);
                state_.set_focusedFieldTextBeforeRewrite(value);
                state_.set_rewriteSourceText(selected);
                state_.set_isSelectionBasedRewrite(true);
            } else if (value && !base::isBlank(*value)) {
                seams_.delivery->setRewriteTarget(target);
                state_.set_selectedTextBeforeRewrite(std::nullopt);
                state_.set_focusedFieldTextBeforeRewrite(base::trimmed(*value));
                state_.set_rewriteSourceText(base::trimmed(*value));
                state_.set_isSelectionBasedRewrite(false);
            }
        }
    }

    // Copied and given back with a new stage, so the texts and provider details already gathered
    // by the request survive.
    keelbase::SonatraExecutionState retargetedState = state_.sonatraExecutionState();
    retargetedState.stage = *stage;
    state_.set_sonatraExecutionState(std::move(retargetedState));
    state_.set_sonatraAutomationResultSummary(voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", prompt.displayName));
    log(voicerequest::format("Dashboard.TranscriptionArmedLogFormat", prompt.displayName));
    if (seams_.overlays) seams_.overlays->refreshVoiceCaptureOverlayLayout();
    syncVoiceCaptureOverlay();
    return true;
}

// Replaces a run still under way. The new ID and task are stored before the coroutine is called,
// because it starts running at once and takes its copy of the task from the member.
void DashboardPromptShortcuts::startSelectedTextPromptProcessing(const TranscriptionPrompt& prompt, const std::string& selectedText,
                                                                 const TextInputInjection::TextTarget& target) {
    if (activeSelectedTextPromptTask_) activeSelectedTextPromptTask_->cancel();
    const base::UUID requestID = base::UUID::random();
    activeSelectedTextPromptRequestID_ = requestID;
    const DashboardTask task;
    activeSelectedTextPromptTask_ = task;
    // Takes its values as parameters instead of captures: parameters are kept in the coroutine's
    // frame, whereas captures would vanish with the temporary lambda at the first suspension.
    [](base::LivenessWatch alive, DashboardPromptShortcuts* self, TranscriptionPrompt prompt, std::string selectedText,
       TextInputInjection::TextTarget target, base::UUID requestID) -> QCoro::Task<void> {
        if (!alive) co_return;
        auto applyingPrompt = self->applyPrompt(std::move(prompt), std::move(selectedText), std::move(target), requestID);
        co_await std::move(applyingPrompt);
    }(liveness_.watch(), this, prompt, selectedText, target, requestID);
}

// Publishes the processing state, waits for the model, and then either drops the answer, returns
// to idle or delivers the text.
QCoro::Task<void> DashboardPromptShortcuts::applyPrompt(TranscriptionPrompt prompt, std::string selectedText, TextInputInjection::TextTarget target,
                                                        base::UUID requestID) {
    VoiceRequestState& state = state_;
    // Kept in the frame, as a cancel empties the member and a newer run overwrites it, while the
    // check after the wait still has to ask about this run's task.
    const std::optional<DashboardTask> task = activeSelectedTextPromptTask_;
    const VoiceCaptureStage running = VoiceCaptureStage::processing(requestID, VoiceCapturePurpose::promptPostProcessing(prompt.id));
    if (seams_.dismissResult) seams_.dismissResult();
    state.set_latestDebugInfo({});
    state.set_sonatraAutomationResultSummary(voicerequest::format("Dashboard.TranscriptionArmedSummaryFormat", prompt.displayName));
    state.set_activeSelectedTextPromptProcessingID(prompt.id);
    activeSelectedTextPromptRequestID_ = requestID;
    keelbase::SonatraExecutionState processing;
    processing.stage = running;
    // Nothing was spoken, so the selection stands in for both the recognised and the cleaned text.
    processing.recognizedText = selectedText;
    processing.cleanedText = selectedText;
    processing.selectedProviderID = state.sonatraSettings().selectedTranscriptionProviderID;
    state.set_sonatraExecutionState(processing);
    syncVoiceCaptureOverlay();

    const base::LivenessWatch alive = liveness_.watch();
    std::optional<keelbase::PromptPostProcessResult> result;
    try {
        auto postProcessing = seams_.delivery->postProcessTranscript(selectedText, state.sonatraSettings(), prompt.id);
        result = co_await std::move(postProcessing);
    } catch (const std::exception& error) {
        // A failure leaves the result empty and carries on below, where it ends like a blank
        // answer. The message is redacted before it reaches the debug info and the log.
        if (!alive) co_return;
        const std::string message = sonatra::SecretRedactor::redact(MireluneDashboardModel::sonatraFailureMessage(error));
        keelbase::SonatraDebugInfo failed = state.latestDebugInfo();
        failed.lastError = message;
        state.set_latestDebugInfo(std::move(failed));
        log(voicerequest::format("Dashboard.PromptProcessingFailedLogFormat", message));
    }
    if (!alive) co_return;

    // The stage is compared as well as the task and the ID, since other code can end or replace
    // the request through the shared state without touching this object's members.
    const bool stale =
        (task && task->isCancelled()) || activeSelectedTextPromptRequestID_ != requestID || state.sonatraExecutionState().stage != running;
    const auto endRun = [this] {
        state_.set_activeSelectedTextPromptProcessingID(std::nullopt);
        activeSelectedTextPromptRequestID_.reset();
        activeSelectedTextPromptTask_.reset();
    };
    if (stale) {
        // Clears the bookkeeping only while it still belongs to this run. If a second shortcut has
        // stored its own ID, clearing here would make that newer run look stale.
        if (activeSelectedTextPromptRequestID_ == requestID) endRun();
        co_return;
    }
    if (!result || base::isBlank(result->text)) {
        state.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
        state.set_sonatraAutomationResultSummary(std::nullopt);
        endRun();
        syncVoiceCaptureOverlay();
        co_return;
    }

    std::string finalText = base::trimmed(result->text);
    std::optional<std::vector<keelbase::RewriteChoice>> choices;
    // With choices "A" and "B" the final text becomes "A" and both go to the panel. An empty list
    // is dropped, so the answer is then treated as one plain text.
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
    // The debug info is built anew for this run, so the last error has to be carried over by hand.
    info.lastError = state.latestDebugInfo().lastError;
    state.set_latestDebugInfo(info);

    keelbase::SonatraExecutionState finished;
    finished.stage = VoiceCaptureStage::idle();
    finished.recognizedText = selectedText;
    finished.cleanedText = selectedText;
    finished.postProcessedText = finalText;
    finished.selectedProviderID = result->providerID;
    finished.selectedModelID = result->modelID;
    state.set_sonatraExecutionState(finished);
    state.set_sonatraAutomationResultSummary(std::nullopt);
    // The run is closed and the panel synced before the text is handed over, so the delivery below
    // already finds an idle state.
    endRun();
    syncVoiceCaptureOverlay();

    if (!choices) {
        // Another application's text is changed only when the process is trusted for
        // accessibility; otherwise the result stays in the execution state. The paste serves a
        // target without an element and a direct write that failed.
        if (seams_.accessibility && seams_.accessibility->isProcessTrusted() && seams_.input) {
            DashboardSystemInput& input = *seams_.input;
            if (!target.element || !input.setSelectedText(target, finalText)) input.pasteTextReplacingSelection(finalText, false);
        }
    } else {
        // With several choices nothing is written yet: the target and the source are stored for
        // the rewrite panel, which is given the list.
        seams_.delivery->setRewriteTarget(target);
        state.set_rewriteSourceText(selectedText);
        state.set_isSelectionBasedRewrite(true);
        seams_.delivery->presentTranscriptionResultIfNeeded(finalText, choices, selectedText, std::nullopt,
                                                            mireluneoverlays::TranscriptionResultPresentation::Mode::rewrite, true);
    }
    log("Polish applied with " + prompt.displayName + ": " + finalText);
}

// Ends the run at once without waiting for the model. The task is cancelled before its handle is
// dropped, and with the ID cleared the suspended run finds itself stale when it resumes and leaves
// the state alone. The error is withdrawn before its panel is synced, so that the sync sees it
// gone.
void DashboardPromptShortcuts::cancelSelectedTextPromptProcessing(bool playSound) {
    if (playSound && seams_.playSound) seams_.playSound(mireluneoverlays::OverlaySoundEffect::cancel);
    if (activeSelectedTextPromptTask_) activeSelectedTextPromptTask_->cancel();
    activeSelectedTextPromptTask_.reset();
    activeSelectedTextPromptRequestID_.reset();
    state_.set_activeSelectedTextPromptProcessingID(std::nullopt);
    state_.set_sonatraExecutionState(keelbase::SonatraExecutionState::idle());
    state_.set_sonatraAutomationResultSummary(std::nullopt);
    syncVoiceCaptureOverlay();
    if (seams_.withdrawError) seams_.withdrawError();
    if (seams_.overlays) seams_.overlays->syncSonatraErrorOverlay();
}

}  // namespace mirelunefeature

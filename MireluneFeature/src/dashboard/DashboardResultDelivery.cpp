/*
 * Delivers a finished dictation or rewrite into another application, or puts it in an overlay to
 * be confirmed first. presentTranscriptionResultIfNeeded decides between the two, and
 * confirmCurrentTranscriptionResult later delivers what was picked in the overlay. Dictated text
 * is typed or pasted, while a rewrite normally ends in applyRewriteText, which prefers the text
 * target captured before the rewrite began. That capture serves one rewrite: applyRewriteText
 * clears it as its last step.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <base/RawValues.h>
#include <base/Text.h>
#include <platform/Accessibility.h>
#include <platform/Scheduler.h>

#include <algorithm>

namespace mirelunefeature {

namespace {

using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;

// `source` with the characters (grapheme clusters) from `start` to `end` replaced by `with`; the
// bounds are clamped to the text, an end before the start inserting at the start.
std::string replacingCharacters(const std::string& source, std::int64_t start, std::int64_t end, const std::string& with) {
    // The list holds one boundary more than there are characters, so the last valid position is
    // its size less one. For "abcd", replacing 1 to 3 with "X" gives "aXd"; a start of 9 is
    // clamped to 4 and appends.
    const std::vector<std::size_t> boundaries = base::graphemeBoundaries(source);
    const std::int64_t count = std::int64_t(boundaries.size()) - 1;
    const std::int64_t lower = std::clamp<std::int64_t>(start, 0, count);
    const std::int64_t upper = std::clamp<std::int64_t>(end, lower, count);
    return source.substr(0, boundaries[std::size_t(lower)]) + with + source.substr(boundaries[std::size_t(upper)]);
}

}  // namespace

void MireluneDashboardModel::presentTranscriptionResultIfNeeded(const std::string& text,
                                                                const std::optional<std::vector<keelbase::RewriteChoice>>& choices,
                                                                const std::optional<std::string>& sourceText,
                                                                const std::optional<std::vector<std::string>>& options, Mode mode,
                                                                bool isSelection) {
    OverlayDebugLog([&] {
        return "presentTranscriptionResultIfNeeded: text=" + overlayTraceDescription(std::optional(text)) + " mode=" +
               std::string(base::rawValue(mode)) + " choices=" + std::to_string(choices ? choices->size() : 0);
    });
    // Reset ahead of the blank check, so an index picked for an earlier result does not carry over
    // to new options. Blank text then ends the call with the overlay left as it is.
    setSelectedOptionIndex(0);
    const std::string trimmed = base::trimmed(text);
    if (trimmed.empty()) return;
    const std::size_t choiceCount = choices ? choices->size() : 0;

    // With confirmation switched off a rewrite is applied at once, except when there are two or
    // more choices: those still need a pick in the overlay.
    if (mode == Mode::rewrite && !sonatraSettings().confirmRewriteReplacement && choiceCount < 2) {
        // A choice's start and end are offsets into the source text, so without that text the
        // whole trimmed result is applied instead.
        if (choiceCount == 1 && sourceText)
            applyRewriteChoice(choices->front(), *sourceText, isSelection);
        else
            applyRewriteText(trimmed, isSelection);
        dismissTranscriptionResultOverlay();
        return;
    }
    // Direct insertion is for results that leave nothing to choose; a null options list and an
    // empty one count the same.
    if (choiceCount == 0 && mode != Mode::rewrite && (!options || options->empty())) {
        if (isTappelinActive() && isSimulateTypingEnabled()) {
            startSimulatedTyping(trimmed, false);
            appendLiveEventLines({"Transcription inserted via typing simulation"});
            dismissTranscriptionResultOverlay();
            return;
        }
        if (injectTranscribedText(trimmed)) {
            OverlayDebugLog([] { return std::string("presentTranscriptionResultIfNeeded: injectTranscribedText SUCCEEDED \u2192 dismissing (no overlay)"); });
            appendLiveEventLines({"Transcription inserted into focused field"});
            dismissTranscriptionResultOverlay();
            return;
        }
        // Falling through from here leads to the overlay, so text that could not be pasted is
        // still shown.
        OverlayDebugLog([] { return std::string("presentTranscriptionResultIfNeeded: injectTranscribedText FAILED \u2192 will show overlay"); });
    }
    setTranscriptionResultPresentation(mireluneoverlays::TranscriptionResultPresentation(
        trimmed, choiceCount > 0 ? choices : std::nullopt, sourceText, options, mode, isSelection));
    // Looks at whether a result is being presented, so it has to follow the call that sets the
    // presentation.
    syncSelectMouseRoutingSuppression();
    syncTranscriptionResultOverlay();
    appendLiveEventLines({"Transcription ready; showing result overlay"});
}

// True can come only from the final paste. Without accessibility trust, or with this program in
// front, the text is left on the pasteboard for pasting by hand; empty text or a null systemInput_
// gives false with nothing copied.
bool MireluneDashboardModel::injectTranscribedText(const std::string& text) {
    if (text.empty() || !systemInput_) return false;
    DashboardSystemInput& input = *systemInput_;
    if (!environment_.accessibility || !environment_.accessibility->isProcessTrusted()) {
        input.copyToPasteboard(text);
        return false;
    }
    // The wait serves the event loop itself, so its task is done when it returns.
    if (input.restoreTargetApplicationIfNeeded(voiceCaptureTextInjectionTarget_)) input.waitBriefly();
    // No keystroke ever goes into this program.
    if (input.isOwnApplicationFrontmost()) {
        input.copyToPasteboard(text);
        return false;
    }
    return input.pasteTextReplacingSelection(text, false);
}

void MireluneDashboardModel::confirmCurrentTranscriptionResult() {
    const auto shown = transcriptionResultPresentation();
    if (!shown) return;
    set_lastTranscriptionConfirmationTime(scheduler_.uptime());
    const std::int64_t index = selectedOptionIndex();
    const auto options = shown->options();
    // With two options, index 1 picks the second, while 2 or -1 falls back to the presented text.
    const bool hasOption = options && index >= 0 && std::size_t(index) < options->size();
    const std::string chosen = hasOption ? (*options)[std::size_t(index)] : shown->text;
    const bool typing = isTappelinActive() && isSimulateTypingEnabled();
    if (shown->mode != Mode::rewrite) {
        if (typing)
            startSimulatedTyping(chosen, false);
        else
            injectTranscribedText(chosen);
    } else if (shown->choices && index >= 0 && std::size_t(index) < shown->choices->size() && shown->sourceText) {
        // Tested ahead of typing, so a rewrite choice is applied as a replacement even while
        // typing simulation is on.
        applyRewriteChoice((*shown->choices)[std::size_t(index)], *shown->sourceText, shown->isSelection);
    } else if (typing) {
        startSimulatedTyping(chosen, shown->isSelection);
    } else {
        applyRewriteText(chosen, shown->isSelection);
    }
    dismissTranscriptionResultOverlay();
}

void MireluneDashboardModel::applyRewriteText(const std::string& text, bool isSelection) {
    const bool trusted = environment_.accessibility && environment_.accessibility->isProcessTrusted();
    if (systemInput_) {
        DashboardSystemInput& input = *systemInput_;
        // Refers to the member itself, so it must not be read once clearRewriteCaptureState has
        // reset it.
        const auto& captured = textTargetBeforeRewrite_;
        if (!isSelection) {
            if (!captured)
                input.replaceFocusedFieldValue(text);
            else if (trusted && captured->element)
                input.setFocusedFieldText(*captured, text);
        } else if (trusted) {
            const std::optional<TextInputInjection::TextTarget> target = captured ? captured : input.focusedTextTarget();
            // The write is tried only on a target with an element; a missing target or a failed
            // write falls back to pasting.
            if (!target || !target->element || !input.setSelectedText(*target, text)) input.pasteTextReplacingSelection(text, false);
        }
    }
    clearRewriteCaptureState();
}

void MireluneDashboardModel::applyRewriteChoice(const keelbase::RewriteChoice& choice, const std::string& sourceText, bool isSelection) {
    if (isSelection) {
        applyRewriteText(choice.text, true);
        return;
    }
    // Choice 8 to 12 with "tomorrow" turns "see you tmrw" into "see you tomorrow", and that whole
    // text is then written to the field.
    applyRewriteText(replacingCharacters(sourceText, choice.start, choice.end, choice.text), false);
}

void MireluneDashboardModel::clearRewriteCaptureState() {
    textTargetBeforeRewrite_.reset();
    set_selectedTextBeforeRewrite(std::nullopt);
    set_focusedFieldTextBeforeRewrite(std::nullopt);
    set_rewriteSourceText(std::nullopt);
    set_isSelectionBasedRewrite(false);
}

}  // namespace mirelunefeature

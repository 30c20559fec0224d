#include "dashboard/delivery/DashboardResultDelivery.h"

#include <mirelunefeature/dashboard/DashboardMirrors.h>
#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include "dashboard/VoiceRequestSupport.h"
#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <mirelunestorage/StorageKeys.h>
#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <mirelunefeature/settings/ProviderCredentials.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/runtime/PromptPostProcessor.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/transport/SonatraHTTPClient.h>

#include <base/RawValues.h>
#include <base/Text.h>
#include <platform/Accessibility.h>
#include <platform/Scheduler.h>

#include <algorithm>

namespace mirelunefeature {

namespace {

using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;
using keelbase::TranscriptionPrompt;

const std::string fence = "\"\"\"";

std::string fenced(const std::string& text) { return fence + "\n" + text + "\n" + fence; }

// The prompt's body widened to rewrite only the selected text, with the field around it as
// context when that says more than the selection itself.
std::string selectedTextInstructions(const std::string& body, const std::string& source, const std::optional<std::string>& field) {
    const std::optional<std::string> context =
        field && base::trimmed(*field) != source ? std::optional(base::trimmed(*field)) : std::nullopt;
    std::string widened = body + "\n\nYou are rewriting ONLY the user's selected text below.";
    if (context)
        widened += " The surrounding text is provided as context for tone, style, and terminology \u2014 do NOT include it in your "
                   "output, and do NOT rewrite it.";
    widened += "\n";
    if (context) widened += "\nSURROUNDING TEXT (reference only):\n" + fenced(*context);
    widened += "\n\nSELECTED TEXT to rewrite:\n" + fenced(source) +
               "\n\nYour task is to rewrite the selected text according to the user's instructions.";
    if (context) widened += " Use the surrounding text only as context.";
    widened += "\nOutput ONLY the rewritten text \u2014 not the surrounding text, not the whole document, and no explanations or "
               "formatting wrappers.";
    return widened;
}

// The prompt's body widened to find and rewrite one region of the whole field.
std::string sourceRegionInstructions(const std::string& body, const std::string& source) {
    return body +
           "\n\nYou are rewriting a specific region of the SOURCE TEXT below. The user has NOT made a selection, so you must "
           "identify the region to rewrite and report its exact character offsets within the source string. The chosen rewrite "
           "will replace ONLY the [start, end) range of the SOURCE TEXT \u2014 everything outside that range must be preserved "
           "verbatim. Do NOT append your rewrite to the original; replace the region.\n\nSOURCE TEXT (the ONLY text in the "
           "document; `start`/`end` are character offsets into this exact string):\n" +
           fenced(source) +
           "\n\nYour task is to rewrite the relevant region according to the user's instructions. Output ONLY the JSON array (or "
           "the rewritten text if multiple-choice output is disabled) \u2014 no explanations, no markdown fences.";
}


// `source` with the characters (grapheme clusters) from `start` to `end` replaced by `with`; the
// bounds are clamped to the text, an end before the start inserting at the start.
std::string replacingCharacters(const std::string& source, std::int64_t start, std::int64_t end, const std::string& with) {
    const std::vector<std::size_t> boundaries = base::graphemeBoundaries(source);
    const std::int64_t count = std::int64_t(boundaries.size()) - 1;
    const std::int64_t lower = std::clamp<std::int64_t>(start, 0, count);
    const std::int64_t upper = std::clamp<std::int64_t>(end, lower, count);
    return source.substr(0, boundaries[std::size_t(lower)]) + with + source.substr(boundaries[std::size_t(upper)]);
}

}  // namespace

DashboardResultDelivery::DashboardResultDelivery(Seams seams) : seams_(std::move(seams)) {}

bool DashboardResultDelivery::isTrusted() const { return seams_.accessibility && seams_.accessibility->isProcessTrusted(); }

QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> DashboardResultDelivery::postProcessTranscript(
    std::string text, keelbase::SonatraSettings settings, std::optional<std::string> overridePromptID) {
    const std::string targetID = overridePromptID ? *overridePromptID : settings.defaultPromptID;
    const TranscriptionPrompt* found = voicerequest::prompt(settings, targetID);
    if (!found || found->mode == keelbase::TranscriptionPromptMode::automation) co_return std::nullopt;
    TranscriptionPrompt prompt = *found;

    const auto& defaultModel = settings.defaultPromptModel;
    const std::optional<std::string> providerReference =
        prompt.providerOverrideID ? prompt.providerOverrideID : defaultModel ? std::optional(defaultModel->providerID) : std::nullopt;
    const std::optional<std::string> modelID = prompt.modelOverrideID ? prompt.modelOverrideID : defaultModel ? std::optional(defaultModel->id) : std::nullopt;
    if (!providerReference || !modelID) co_return std::nullopt;
    auto resolved = keelbase::resolveAIProvider(settings.aiProviderConfigurations, *providerReference);
    if (!resolved) co_return std::nullopt;

    if (mirelunestorage::AppPrivacySettings::isRemoteAIProvider(resolved->descriptor, resolved->configuration) &&
        !mirelunestorage::AppPrivacySettings::allowsRemoteLLM(*seams_.defaults))
        throw sonatra::SonatraError::privacyRestricted(voicerequest::text("Dashboard.RemoteLLMDisabledByPrivacyError"));
    keelbase::AIProviderConfiguration configuration = resolved->configuration;
    configuration.selectedModelID = *modelID;

    if (prompt.mode == keelbase::TranscriptionPromptMode::rewrite) {
        const RewriteSource rewrite = seams_.rewriteSource();
        const std::string source = base::trimmed(rewrite.text.value_or(""));
        if (source.empty()) co_return std::nullopt;
        prompt.body = rewrite.isSelection ? selectedTextInstructions(prompt.body, source, rewrite.fieldText)
                                          : sourceRegionInstructions(prompt.body, source);
    }

    // A client of its own per call; both it and its session stay alive for the call's length.
    const std::shared_ptr<sonatra::SonatraHTTPClient> session = seams_.httpClient();
    auto reading = seams_.readCredentials(bridge::aiProviderRequestReferences(configuration));
    const std::shared_ptr<const sonatra::SonatraCredentialStore> credentials = co_await std::move(reading);
    sonatra::URLSessionChatCompletionClient client(*session, *credentials);
    sonatra::PromptPostProcessor processor(client);
    auto processing = processor.process(std::move(text), std::move(prompt), std::move(resolved->descriptor), std::move(configuration), modelID);
    auto answer = co_await std::move(processing);
    if (!answer || base::isBlank(answer->text)) co_return std::nullopt;
    co_return answer;
}

void DashboardResultDelivery::presentTranscriptionResultIfNeeded(const std::string& text,
                                                                const std::optional<std::vector<keelbase::RewriteChoice>>& choices,
                                                                const std::optional<std::string>& sourceText,
                                                                const std::optional<std::vector<std::string>>& options, Mode mode,
                                                                bool isSelection) {
    OverlayDebugLog([&] {
        return "presentTranscriptionResultIfNeeded: text=" + overlayTraceDescription(std::optional(text)) + " mode=" +
               std::string(base::rawValue(mode)) + " choices=" + std::to_string(choices ? choices->size() : 0);
    });
    seams_.resultPanel->set_selectedOptionIndex(0);
    const std::string trimmed = base::trimmed(text);
    if (trimmed.empty()) return;
    const std::size_t choiceCount = choices ? choices->size() : 0;

    const Preferences preferences = this->preferences();
    if (mode == Mode::rewrite && !preferences.confirmRewriteReplacement && choiceCount < 2) {
        if (choiceCount == 1 && sourceText)
            applyRewriteChoice(choices->front(), *sourceText, isSelection);
        else
            applyRewriteText(trimmed, isSelection);
        seams_.dismissResult();
        return;
    }
    if (choiceCount == 0 && mode != Mode::rewrite && (!options || options->empty())) {
        if (preferences.typesOnKeyboard) {
            seams_.typeText(trimmed, false);
            seams_.log({"Transcription inserted via typing simulation"});
            seams_.dismissResult();
            return;
        }
        if (injectTranscribedText(trimmed)) {
            OverlayDebugLog([] { return std::string("presentTranscriptionResultIfNeeded: injectTranscribedText SUCCEEDED \u2192 dismissing (no overlay)"); });
            seams_.log({"Transcription inserted into focused field"});
            seams_.dismissResult();
            return;
        }
        OverlayDebugLog([] { return std::string("presentTranscriptionResultIfNeeded: injectTranscribedText FAILED \u2192 will show overlay"); });
    }
    seams_.showResult(mireluneoverlays::TranscriptionResultPresentation(trimmed, choiceCount > 0 ? choices : std::nullopt, sourceText,
                                                                       options, mode, isSelection));
    seams_.log({"Transcription ready; showing result overlay"});
}

void DashboardResultDelivery::setTarget(std::optional<TextInputInjection::TargetApplication> target) {
    target_ = std::move(target);
    if (target_ && seams_.input) seams_.input->prepareToPasteInto(*target_);
}

bool DashboardResultDelivery::injectTranscribedText(const std::string& text) {
    if (text.empty() || !seams_.input) return false;
    DashboardSystemInput& input = *seams_.input;
    if (!isTrusted()) {
        input.copyToPasteboard(text);
        return false;
    }
    // The wait serves the event loop itself, so its task is done when it returns.
    if (input.restoreTargetApplicationIfNeeded(target_)) input.waitBriefly();
    // No keystroke ever goes into this program.
    if (input.isOwnApplicationFrontmost()) {
        input.copyToPasteboard(text);
        return false;
    }
    return input.pasteTextReplacingSelection(text, false);
}

void DashboardResultDelivery::confirmCurrentTranscriptionResult() {
    const auto shown = seams_.resultPanel->transcriptionResultPresentation();
    if (!shown) return;
    seams_.resultConfirmed(seams_.scheduler->uptime());
    const std::int64_t index = seams_.resultPanel->selectedOptionIndex();
    const auto options = shown->options();
    const bool hasOption = options && index >= 0 && std::size_t(index) < options->size();
    const std::string chosen = hasOption ? (*options)[std::size_t(index)] : shown->text;
    const bool typing = preferences().typesOnKeyboard;
    if (shown->mode != Mode::rewrite) {
        if (typing)
            seams_.typeText(chosen, false);
        else
            injectTranscribedText(chosen);
    } else if (shown->choices && index >= 0 && std::size_t(index) < shown->choices->size() && shown->sourceText) {
        applyRewriteChoice((*shown->choices)[std::size_t(index)], *shown->sourceText, shown->isSelection);
    } else if (typing) {
        seams_.typeText(chosen, shown->isSelection);
    } else {
        applyRewriteText(chosen, shown->isSelection);
    }
    seams_.dismissResult();
}

void DashboardResultDelivery::applyRewriteText(const std::string& text, bool isSelection) {
    const bool trusted = isTrusted();
    if (seams_.input) {
        DashboardSystemInput& input = *seams_.input;
        const auto& captured = rewriteTarget_;
        if (!isSelection) {
            if (!captured)
                input.replaceFocusedFieldValue(text);
            else if (trusted && captured->element)
                input.setFocusedFieldText(*captured, text);
        } else if (trusted) {
            const std::optional<TextInputInjection::TextTarget> target = captured ? captured : input.focusedTextTarget();
            if (!target || !target->element || !input.setSelectedText(*target, text)) input.pasteTextReplacingSelection(text, false);
        }
    }
    clearRewriteCaptureState();
}

void DashboardResultDelivery::applyRewriteChoice(const keelbase::RewriteChoice& choice, const std::string& sourceText, bool isSelection) {
    if (isSelection) {
        applyRewriteText(choice.text, true);
        return;
    }
    applyRewriteText(replacingCharacters(sourceText, choice.start, choice.end, choice.text), false);
}

void DashboardResultDelivery::clearRewriteCaptureState() {
    rewriteTarget_.reset();
    seams_.forgetRewriteSource();
}

DashboardResultDelivery::Preferences DashboardResultDelivery::preferences() const {
    const platform::UserDefaults& defaults = *seams_.defaults;
    return {mirelunestorage::SonatraSettingsPersistence::load(defaults).confirmRewriteReplacement,
            seams_.mirrors->isTappelinActive() && mirelunestorage::StorageKeys.simulateTyping.read(defaults)};
}

void DashboardResultDelivery::cancelSelectedTextPromptProcessing(bool playSound) {
    if (selectionRewrite_) selectionRewrite_->cancelSelectedTextPromptProcessing(playSound);
}

}  // namespace mirelunefeature

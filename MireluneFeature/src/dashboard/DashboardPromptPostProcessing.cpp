#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/VoiceRequestSupport.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/PromptPostProcessor.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/transport/SonatraHTTPClient.h>

#include <base/Text.h>

namespace mirelunefeature {

namespace {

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

}  // namespace

QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> MireluneDashboardModel::postProcessTranscript(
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
        !mirelunestorage::AppPrivacySettings::allowsRemoteLLM(defaults_))
        throw sonatra::SonatraError::privacyRestricted(voicerequest::text("Dashboard.RemoteLLMDisabledByPrivacyError"));
    keelbase::AIProviderConfiguration configuration = resolved->configuration;
    configuration.selectedModelID = *modelID;

    if (prompt.mode == keelbase::TranscriptionPromptMode::rewrite) {
        const std::string source = base::trimmed(rewriteSourceText().value_or(""));
        if (source.empty()) co_return std::nullopt;
        prompt.body = isSelectionBasedRewrite() ? selectedTextInstructions(prompt.body, source, focusedFieldTextBeforeRewrite())
                                                : sourceRegionInstructions(prompt.body, source);
    }

    // A client of its own per call; both it and its session stay alive for the call's length.
    const std::shared_ptr<sonatra::SonatraHTTPClient> session = sonatraHTTPClient();
    const std::shared_ptr<sonatra::KeychainSonatraCredentialStore> credentials = sonatraCredentialStore_;
    sonatra::URLSessionChatCompletionClient client(*session, *credentials);
    sonatra::PromptPostProcessor processor(client);
    auto answer = co_await processor.process(std::move(text), std::move(prompt), std::move(resolved->descriptor), std::move(configuration), modelID);
    if (!answer || base::isBlank(answer->text)) co_return std::nullopt;
    co_return answer;
}

}  // namespace mirelunefeature

#include <mirelunefeature/automation/DashboardAutomation.h>

#include "dashboard/VoiceRequestSupport.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/scripts/ScriptAutomationProposalGenerator.h>
#include <sonatra/llm/ChatCompletionRequest.h>
#include <sonatra/runtime/PromptOutputParser.h>
#include <sonatra/runtime/SonatraError.h>

#include <base/Error.h>
#include <base/JsonCoding.h>
#include <base/Localizer.h>
#include <base/Regex.h>
#include <base/Text.h>
#include <platform/Scheduler.h>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;
using mirelunestorage::AppPrivacySettings::allowsRemoteLLM;

// An answer wrapped in a fence tagged text, markdown or json, or not tagged.
const base::Regex& instructionFence() {
    static const base::Regex fence("```(?:text|markdown|json)?\\s*([\\s\\S]*?)```", {.caseInsensitive = true});
    return fence;
}

// The section's model, else the default prompt model, else the default automation model.
std::optional<keelbase::AIModelReference> instructionModel(const keelbase::SonatraSettings& settings,
                                                           const keelbase::AIAutomationSectionConfiguration& section) {
    if (section.model) return section.model;
    if (settings.defaultPromptModel) return settings.defaultPromptModel;
    return settings.defaultAutomationModel;
}

struct InstructionCall {
    keelbase::AIModelReference model;
    keelbase::ResolvedAIProvider provider;  // the configuration with the model selected
};

std::optional<InstructionCall> instructionCall(const keelbase::SonatraSettings& settings,
                                               const keelbase::AIAutomationSectionConfiguration& section) {
    const std::optional<keelbase::AIModelReference> model = instructionModel(settings, section);
    if (!model) return std::nullopt;
    std::optional<keelbase::ResolvedAIProvider> resolved = keelbase::resolveAIProvider(settings.aiProviderConfigurations, model->providerID);
    if (!resolved) return std::nullopt;
    resolved->configuration.selectedModelID = model->id;
    return InstructionCall{*model, std::move(*resolved)};
}

void refuseRemoteModelUnlessAllowed(const InstructionCall& call, const platform::UserDefaults& defaults) {
    if (mirelunestorage::AppPrivacySettings::isRemoteAIProvider(call.provider.descriptor, call.provider.configuration) &&
        !allowsRemoteLLM(defaults)) {
        throw sonatra::SonatraError::privacyRestricted(base::Localizer::string("MireluneFeature", "Dashboard.RemoteLLMDisabledByPrivacyError"));
    }
}

std::string unquoted(std::string text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        return base::trimmed(std::string_view(text).substr(1, text.size() - 2));
    }
    return text;
}

std::string jsonInstruction(std::string text) {
    base::Json json;
    try {
        json = base::parseJson(text);
    } catch (const base::DecodingError&) {
        return text;  // not JSON, or nested too deeply to be read
    }
    if (!json.is_object()) return text;
    for (const char* key : {"instruction", "optimized_instruction", "optimizedInstruction", "text", "result"}) {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_string()) continue;
        std::string value = base::trimmed(found->get<std::string>());
        if (!value.empty()) return value;
    }
    return text;
}

}  // namespace

const std::string& DashboardAutomation::automationVoiceInstructionOptimizationPrompt() {
    static const std::string prompt =
        "Rewrite noisy voice-to-text input into one complete, natural instruction for a Linux desktop automation agent before execution.\n\n"
        "Rules:\n"
        "- Remove filler words, repeated starts, stutters, and conversational padding.\n"
        "- Repair punctuation and sentence flow so the request is clear and complete.\n"
        "- Preserve every explicit app name, website, URL, filename, command, constraint, and user intent.\n"
        "- Do not add new tasks, credentials, destinations, facts, or assumptions.\n"
        "- Keep the wording actionable for a Computer Use or Browser Use agent.\n"
        "- Return only the optimized instruction, with no explanation, labels, Markdown, or quotes.";
    return prompt;
}

QCoro::Task<std::string> DashboardAutomation::postProcessAutomationInstruction(std::string text, keelbase::SonatraSettings settings,
                                                                               Method) {
    const platform::UserDefaults& defaults = *model_.environment().defaults;
    if (!mirelunestorage::AppPrivacySettings::allowsAIAutomation(defaults)) {
        throw sonatra::SonatraError::privacyRestricted(base::Localizer::string("MireluneFeature", "Dashboard.AIAutomationDisabledByPrivacyLog"));
    }
    const keelbase::AIAutomationSectionConfiguration& section = settings.automationConfiguration.scriptAutomation;
    const std::optional<InstructionCall> call = instructionCall(settings, section);
    if (!call) {
        throw sonatra::AutomationClientError::unsupportedProposal(
            "Script Automation needs a configured model before it can generate an executable command.");
    }
    refuseRemoteModelUnlessAllowed(*call, defaults);
    const std::shared_ptr<sonatra::ChatCompletionClient> client = clients_.makeChatClient();
    const sonatra::ScriptAutomationProposalGenerator generator(*client);
    auto generating = generator.generate(std::move(text), section.promptText, call->provider.descriptor, call->provider.configuration,
                                         call->model.id);
    co_return co_await std::move(generating);
}

QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> DashboardAutomation::optimizeAutomationVoiceInstruction(
    std::string text, keelbase::SonatraSettings settings, Method method) {
    if (method == AIAutomationMethod::scriptAutomation) co_return std::nullopt;
    const std::string requestText = base::trimmed(text);
    if (requestText.empty()) co_return std::nullopt;
    const keelbase::AIAutomationSectionConfiguration section =
        settings.automationConfiguration.section(method == AIAutomationMethod::browserUse ? method : AIAutomationMethod::computerUse);
    const std::optional<InstructionCall> call = instructionCall(settings, section);
    if (!call) co_return std::nullopt;
    refuseRemoteModelUnlessAllowed(*call, *model_.environment().defaults);

    platform::Scheduler& clock = *model_.environment().scheduler;
    const platform::Duration start = clock.uptime();
    const std::shared_ptr<sonatra::ChatCompletionClient> client = clients_.makeChatClient();
    sonatra::ChatCompletionRequest request;
    request.providerID = call->provider.descriptor.id;
    request.modelID = call->model.id;
    request.systemPrompt = automationVoiceInstructionOptimizationPrompt();
    request.userText = requestText;
    const sonatra::ChatCompletionResult answer = co_await client->complete(request, call->provider.descriptor, call->provider.configuration);
    const std::int64_t elapsedMs = voicerequest::wholeMilliseconds((clock.uptime() - start).count());

    keelbase::PromptPostProcessResult result;
    result.text = normalizedAutomationInstructionOutput(answer.content, requestText);
    result.providerID = call->provider.configuration.id;
    result.modelID = call->model.id;
    result.promptID = optimizationPromptID;
    result.elapsedMilliseconds = elapsedMs;
    result.inputTokens = answer.inputTokens;
    result.outputTokens = answer.outputTokens;
    if (answer.outputTokens && elapsedMs > 0) result.tokensPerSecond = double(*answer.outputTokens) / (double(elapsedMs) / 1000.0);
    result.rawRequestDebug = answer.rawRequestDebug;
    result.rawResponseDebug = answer.rawResponseDebug;
    co_return result;
}

std::string DashboardAutomation::normalizedAutomationInstructionOutput(std::string_view output, std::string_view fallback) {
    std::string text = base::trimmed(sonatra::PromptOutputParser::stripInvisibleCharacters(output));
    if (text.starts_with("```")) {
        if (const auto match = instructionFence().firstMatch(text); match && match->group(1)) text = base::trimmed(*match->group(1));
    }
    text = unquoted(jsonInstruction(std::move(text)));
    if (text.empty()) return std::string(fallback);
    return text;
}

}  // namespace mirelunefeature

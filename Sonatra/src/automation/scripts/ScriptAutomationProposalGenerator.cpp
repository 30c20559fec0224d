#include <sonatra/automation/scripts/ScriptAutomationProposalGenerator.h>

#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/agent/JSONSchema.h>
#include <sonatra/automation/scripts/ProcessScriptAutomationExecutor.h>
#include <sonatra/runtime/PromptOutputParser.h>

#include <keelbase/automation/AutomationScriptDecoder.h>

#include <base/Text.h>

#include <optional>

namespace sonatra {

namespace {

std::string systemPrompt(const std::string& customSystemPrompt) {
    const std::string custom = base::trimmed(customSystemPrompt);
    const std::string& contract = ScriptAutomationProposalGenerator::outputContract();
    return custom.empty() ? contract : custom + "\n\n" + contract;
}

std::optional<std::string> runnableOutput(const ChatCompletionResult& answer) {
    const auto proposal =
        keelbase::AutomationScriptDecoder::structuredProposal(base::trimmed(PromptOutputParser::stripInvisibleCharacters(answer.content)));
    if (!proposal) return std::nullopt;
    ProcessScriptAutomationExecutor::refuseAppleScript(*proposal);
    auto output = keelbase::AutomationScriptDecoder::canonicalOutput(*proposal);
    if (output.empty()) return std::nullopt;
    return output;
}

}  // namespace

const std::string& ScriptAutomationProposalGenerator::outputContract() {
    static const std::string contract =
        "Required Mirelune output contract (always follow this, including when the custom instructions above differ):\n"
        "- Return exactly one JSON object with string fields `title`, `command`, and `script`; do not return prose or Markdown.\n"
        "- A direct task must put the complete executable shell command in `command` and use an empty string for `script`.\n"
        "- A multi-line task must put the complete code in `script` and reference `$SCRIPT` from `command`, for example "
        "`bash $SCRIPT` or `python3 $SCRIPT`.\n"
        "- A title without a runnable command or script is invalid.";
    return contract;
}

const std::string& ScriptAutomationProposalGenerator::retryText() {
    static const std::string text =
        "Your previous response was incomplete or not executable. Generate the complete runnable JSON proposal now. "
        "Do not return only a title.\n\nOriginal request:\n";
    return text;
}

QCoro::Task<std::string> ScriptAutomationProposalGenerator::generate(std::string userRequest, std::string customSystemPrompt,
                                                                     keelbase::AIProviderDescriptor provider,
                                                                     keelbase::AIProviderConfiguration configuration,
                                                                     std::string modelID) const {
    ChatCompletionRequest request{provider.id,  modelID, systemPrompt(customSystemPrompt), userRequest, JSONSchema::scriptAutomationOutput(),
                                  std::nullopt, std::nullopt};
    const auto first = co_await client.complete(request, provider, configuration);
    if (auto output = runnableOutput(first)) co_return std::move(*output);
    request.userText = retryText() + userRequest;
    const auto second = co_await client.complete(request, provider, configuration);
    if (auto output = runnableOutput(second)) co_return std::move(*output);
    throw AutomationClientError::unsupportedProposal(
        "The selected model did not generate an executable Script Automation command. Try a different model or adjust the Script "
        "Automation prompt.");
}

}  // namespace sonatra

#include <sonatra/runtime/PromptPostProcessor.h>

#include <sonatra/runtime/PromptOutputParser.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include "llm/ProviderJson.h"

#include <platform/Scheduler.h>

#include <base/Text.h>

#include <array>
#include <cmath>

namespace sonatra {
namespace {

std::optional<std::string> modelFor(const keelbase::TranscriptionPrompt& prompt, const keelbase::AIProviderConfiguration& configuration,
                                    const std::optional<std::string>& defaultModelID) {
    if (prompt.modelOverrideID) return prompt.modelOverrideID;
    if (configuration.selectedModelID) return configuration.selectedModelID;
    return defaultModelID;
}

}  // namespace

const std::string& PromptPostProcessor::multipleChoiceInstruction() {
    static const std::string instruction =
        "\nCRITICAL INSTRUCTION: You must return the output as a JSON-formatted array of objects. Each object represents one "
        "distinct, complete, self-contained alternative rewrite of the SAME region of the input, and has exactly three fields:\n"
        "  - \"text\": the rewritten text for this alternative (a string)\n"
        "  - \"start\": the character offset in the input where the rewritten region begins (an integer)\n"
        "  - \"end\": the character offset in the input where the rewritten region ends, exclusive (an integer)\n"
        "Every object in the array MUST cover the SAME [start, end) region \u2014 the array is a set of alternative rewrites of "
        "that single region, NOT a list of separate edits. The chosen object's \"text\" will replace the input's [start, end) "
        "substring verbatim, so \"start\"/\"end\" must be exact character offsets into the input text. Do NOT split a single "
        "rewrite into multiple objects by line, sentence, paragraph, or bullet. Provide 3 to 5 alternative objects. Return ONLY "
        "the JSON array \u2014 no markdown fences (like ```json), no explanations, no other text.";
    return instruction;
}

bool PromptPostProcessor::isStructuredOutputCompatibilityFailure(std::exception_ptr failure) {
    static constexpr std::array<std::string_view, 7> markers{"guided_grammar",    "compile_grammar",   "response_format",
                                                             "json_schema",       "structured output", "structured_output",
                                                             "unsupported tokenizer"};
    try {
        std::rethrow_exception(failure);
    } catch (const SonatraProviderError& error) {
        if (error.kind() != SonatraProviderError::Kind::unsupportedProvider) return false;
        const std::string text = base::lowercased(error.validationFailureMessage());
        for (auto marker : markers)
            if (text.find(marker) != std::string::npos) return true;
        return false;
    } catch (...) {
        return false;
    }
}

std::string PromptPostProcessor::parseProcessedText(const std::string& answer, bool prefersStructuredOutput) {
    const std::string cleaned = PromptOutputParser::stripInvisibleCharacters(answer);
    if (prefersStructuredOutput) {
        try {
            const base::Json reply = detail::parseReply(base::Bytes(cleaned.begin(), cleaned.end()));
            if (auto transcription = detail::stringMember(reply, "transcription"))
                return base::trimmed(PromptOutputParser::stripInvisibleCharacters(*transcription));
        } catch (const base::DecodingError&) {
            // Not JSON after all: the plain answer below.
        }
    }
    return PromptOutputParser::extractOutput(cleaned);
}

QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> PromptPostProcessor::process(
    std::string cleanedTranscript, keelbase::TranscriptionPrompt prompt, keelbase::AIProviderDescriptor provider,
    keelbase::AIProviderConfiguration configuration, std::optional<std::string> defaultModelID) {
    const std::string input = base::trimmed(cleanedTranscript);
    if (input.empty()) co_return std::nullopt;
    const auto model = modelFor(prompt, configuration, defaultModelID);
    if (!model || model->empty()) throw SonatraProviderError::missingModel();
    const bool prefersStructuredOutput = !prompt.enableMultipleChoices && provider.supportsStructuredOutput;
    ChatCompletionRequest request{
        .providerID = provider.id,
        .modelID = *model,
        .systemPrompt = prompt.enableMultipleChoices ? prompt.body + multipleChoiceInstruction() : prompt.body,
        .userText = input,
    };
    if (prefersStructuredOutput) request.responseSchema = JSONSchema::transcriptionOutput();

    auto& clock = platform::Scheduler::shared();
    const platform::Duration start = clock.uptime();
    std::optional<ChatCompletionResult> answer;
    std::exception_ptr failure;
    try {
        answer = co_await client_.complete(request, provider, configuration);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!prefersStructuredOutput || !isStructuredOutputCompatibilityFailure(failure)) std::rethrow_exception(failure);
        request.responseSchema.reset();
        answer = co_await client_.complete(request, provider, configuration);
    }

    const auto elapsedMilliseconds = static_cast<std::int64_t>(std::trunc((clock.uptime() - start).count() * 1000));
    std::optional<double> tokensPerSecond;
    if (answer->outputTokens && elapsedMilliseconds >= 1)
        tokensPerSecond = static_cast<double>(*answer->outputTokens) / (static_cast<double>(elapsedMilliseconds) / 1000);
    co_return keelbase::PromptPostProcessResult{parseProcessedText(answer->content, prefersStructuredOutput),
                                                configuration.id,
                                                *model,
                                                prompt.id,
                                                elapsedMilliseconds,
                                                answer->inputTokens,
                                                answer->outputTokens,
                                                tokensPerSecond,
                                                answer->rawRequestDebug,
                                                answer->rawResponseDebug};
}

}  // namespace sonatra

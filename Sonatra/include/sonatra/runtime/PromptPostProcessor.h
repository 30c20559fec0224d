#pragma once

#include <sonatra/llm/ChatCompletionClient.h>

#include <keelbase/presentation/PromptPostProcessResult.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <string>

namespace sonatra {

// The polish step: rewrites a cleaned transcript under a prompt. Asks for structured output
// where the provider supports it and, when the provider rejects it, asks once more without.
// Times the call on the shared scheduler's monotonic clock. The client must outlive every call.
class PromptPostProcessor {
public:
    // The system prompt's tail when a prompt asks for alternative rewrites.
    static const std::string& multipleChoiceInstruction();

    explicit PromptPostProcessor(ChatCompletionClient& client) : client_(client) {}

    // None, and nothing sent, when the transcript is blank.
    QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> process(std::string cleanedTranscript,
                                                                          keelbase::TranscriptionPrompt prompt,
                                                                          keelbase::AIProviderDescriptor provider,
                                                                          keelbase::AIProviderConfiguration configuration,
                                                                          std::optional<std::string> defaultModelID);

    // True for an HTTP failure whose text says the provider cannot do structured output.
    static bool isStructuredOutputCompatibilityFailure(std::exception_ptr failure);
    // The "transcription" member of a JSON answer when structured output was asked for and
    // given, else the tagged or whole answer, trimmed.
    static std::string parseProcessedText(const std::string& answer, bool prefersStructuredOutput);

private:
    ChatCompletionClient& client_;
};

}  // namespace sonatra

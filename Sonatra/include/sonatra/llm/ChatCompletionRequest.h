#pragma once

#include <sonatra/llm/AIReasoningEffort.h>
#include <sonatra/automation/agent/JSONSchema.h>

#include <optional>
#include <string>

namespace sonatra {

// One chat-completion call; the request builder turns it into a request body.
struct ChatCompletionRequest {
    std::string providerID;
    std::string modelID;  // an empty id is refused
    std::optional<std::string> systemPrompt;  // absent or empty: no system message
    std::string userText;
    std::optional<JSONSchema> responseSchema;
    std::optional<AIReasoningEffort> reasoningEffort;
    std::optional<bool> excludeReasoningFromResponse;  // absent counts as true

    friend bool operator==(const ChatCompletionRequest&, const ChatCompletionRequest&) = default;
};

}  // namespace sonatra

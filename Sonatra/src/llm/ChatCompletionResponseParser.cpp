#include <sonatra/llm/ChatCompletionResponseParser.h>

#include <sonatra/runtime/SonatraProviderError.h>

#include "ProviderJson.h"

namespace sonatra::ChatCompletionResponseParser {
namespace {

using detail::member;

std::string answerText(const base::Json& reply) {
    if (const auto* choices = member(reply, "choices"); choices && detail::isArrayOfObjects(*choices) && !choices->empty()) {
        if (const auto* message = member(choices->front(), "message"); message && message->is_object()) {
            // A chat-completions answer without text (a tool call, content parts) is no answer,
            // whatever else the reply holds.
            auto content = detail::stringMember(*message, "content");
            if (!content) throw SonatraProviderError::invalidResponse();
            return *content;
        }
    }
    const auto* content = member(reply, "content");
    if (content && detail::isArrayOfObjects(*content)) {
        std::string text;
        for (const auto& block : *content)
            if (auto piece = detail::stringMember(block, "text")) text += *piece;
        return text;
    }
    if (content && content->is_string()) return content->get<std::string>();
    throw SonatraProviderError::invalidResponse();
}

std::optional<std::int64_t> count(const base::Json& usage, const char* key, const char* alternative) {
    if (const auto* value = member(usage, key)) {
        if (auto number = detail::integralNumber(*value)) return number;
    }
    if (const auto* value = member(usage, alternative)) return detail::integralNumber(*value);
    return std::nullopt;
}

}  // namespace

ChatCompletionResult parse(const base::Bytes& data) {
    const base::Json reply = detail::parseReply(data);
    if (!reply.is_object()) throw SonatraProviderError::invalidResponse();
    ChatCompletionResult result{answerText(reply)};
    if (const auto* usage = member(reply, "usage"); usage && usage->is_object()) {
        result.inputTokens = count(*usage, "prompt_tokens", "input_tokens");
        result.outputTokens = count(*usage, "completion_tokens", "output_tokens");
    }
    return result;
}

}  // namespace sonatra::ChatCompletionResponseParser

#pragma once

#include <sonatra/llm/ChatCompletionResult.h>

#include <base/Base64.h>

namespace sonatra {

// Reads a chat answer in the chat-completions shape ("choices"), the messages shape (content
// blocks) or a plain {"content": text}, with the usage counts. The answer comes back as
// received. A body that is not a JSON object or array fails as base::DecodingError; one with no
// answer in any shape as SonatraProviderError::invalidResponse.
namespace ChatCompletionResponseParser {

ChatCompletionResult parse(const base::Bytes& data);

}  // namespace ChatCompletionResponseParser

}  // namespace sonatra

#include <sonatra/llm/URLSessionChatCompletionClient.h>

#include <sonatra/llm/ChatCompletionResponseParser.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include "ProviderJson.h"

namespace sonatra {

QCoro::Task<ChatCompletionResult> URLSessionChatCompletionClient::complete(const ChatCompletionRequest& chat,
                                                                           const keelbase::AIProviderDescriptor& provider,
                                                                           const keelbase::AIProviderConfiguration& configuration) {
    // Tasks start at once, so the arguments are read here before the first suspension and need
    // not outlive the call.
    const URLRequest request = requestBuilder_.chatCompletionRequest(chat, provider, configuration);
    const std::optional<std::string> requestText = request.body ? detail::redactedText(*request.body) : std::nullopt;
    auto exchange = session_.data(request);
    const HTTPResult reply = co_await std::move(exchange);
    if (!reply.response.isSuccess())
        throw SonatraProviderError::unsupportedProvider(detail::redactedText(reply.body).value_or("Chat completion failed"));
    const std::optional<std::string> responseText = detail::redactedText(reply.body);
    ChatCompletionResult result = ChatCompletionResponseParser::parse(reply.body);
    result.rawRequestDebug = requestText;
    result.rawResponseDebug = responseText;
    co_return result;
}

}  // namespace sonatra

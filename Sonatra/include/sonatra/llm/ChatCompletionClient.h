/*
 * Lets code ask for a chat answer without knowing the transport; URLSessionChatCompletionClient
 * implements it over HTTP.
 */
#pragma once

#include <sonatra/llm/ChatCompletionRequest.h>
#include <sonatra/llm/ChatCompletionResult.h>

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <QCoro/QCoroTask>

namespace sonatra {

// One chat completion against a provider entry.
class ChatCompletionClient {
public:
    virtual ~ChatCompletionClient() = default;
    // The arguments are references, so keep them alive until the returned task has finished.
    virtual QCoro::Task<ChatCompletionResult> complete(const ChatCompletionRequest& request, const keelbase::AIProviderDescriptor& provider,
                                                       const keelbase::AIProviderConfiguration& configuration) = 0;
};

}  // namespace sonatra

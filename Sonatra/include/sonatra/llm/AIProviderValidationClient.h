#pragma once

#include <sonatra/llm/ChatCompletionClient.h>

#include <keelbase/providers/AIProviderValidationState.h>

#include <QCoro/QCoroTask>

namespace sonatra {

// Proves a configured provider answers: one tiny chat request with a fixed prompt; any answer
// is ready, dated by the shared scheduler's clock. The client must outlive every call.
class AIProviderValidationClient {
public:
    explicit AIProviderValidationClient(ChatCompletionClient& client) : client_(client) {}

    QCoro::Task<keelbase::AIProviderValidationState> validate(const keelbase::AIProviderDescriptor& provider,
                                                              const keelbase::AIProviderConfiguration& configuration);

private:
    ChatCompletionClient& client_;
};

}  // namespace sonatra

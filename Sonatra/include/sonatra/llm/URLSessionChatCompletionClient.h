#pragma once

#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/llm/ChatCompletionClient.h>
#include <sonatra/transport/SonatraHTTPClient.h>

namespace sonatra {

// Chat completions over an HTTP session. The result keeps the request and reply bodies with
// secrets masked. A reply outside 2xx fails as SonatraProviderError::unsupportedProvider with
// the redacted body. Holds no mutable state; the session and store must outlive every call.
class URLSessionChatCompletionClient final : public ChatCompletionClient {
public:
    URLSessionChatCompletionClient(SonatraHTTPClient& session, const SonatraCredentialStore& credentialStore)
        : session_(session), requestBuilder_(credentialStore) {}

    QCoro::Task<ChatCompletionResult> complete(const ChatCompletionRequest& request, const keelbase::AIProviderDescriptor& provider,
                                               const keelbase::AIProviderConfiguration& configuration) override;

private:
    SonatraHTTPClient& session_;
    const AIProviderRequestBuilder requestBuilder_;
};

}  // namespace sonatra

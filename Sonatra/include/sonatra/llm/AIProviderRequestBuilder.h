#pragma once

#include <sonatra/llm/ChatCompletionRequest.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/URLRequest.h>

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <base/Json.h>

#include <string>
#include <string_view>

namespace sonatra {

// Turns a provider entry (its built-in descriptor and the user's configuration) into ready HTTP
// requests: endpoint, authentication, the provider's and the user's headers, and the body in
// the chat-completions or the messages dialect. Every failure comes before any request exists,
// in the order of the steps: base URL, model, then credentials.
class AIProviderRequestBuilder {
public:
    explicit AIProviderRequestBuilder(const SonatraCredentialStore& credentialStore) : credentialStore_(&credentialStore) {}

    // GET of the provider's model list. Fails with SonatraProviderError (unsupportedProvider,
    // missingBaseURL, missingCredential) or the credential store's failure.
    URLRequest modelDiscoveryRequest(const keelbase::AIProviderDescriptor& provider,
                                     const keelbase::AIProviderConfiguration& configuration) const;
    // POST of one chat request. Fails as above, with missingModel, or with base::EncodingError
    // when the body has no JSON form.
    URLRequest chatCompletionRequest(const ChatCompletionRequest& request, const keelbase::AIProviderDescriptor& provider,
                                     const keelbase::AIProviderConfiguration& configuration) const;

    // "provider." + id + "." + suffix; nothing is escaped.
    static std::string credentialReference(std::string_view configurationID, std::string_view suffix);

private:
    void applyHeaders(URLRequest& request, const keelbase::AIProviderDescriptor& provider,
                      const keelbase::AIProviderConfiguration& configuration) const;
    base::Json chatBody(const ChatCompletionRequest& request, const keelbase::AIProviderDescriptor& provider) const;
    base::Json anthropicMessagesBody(const ChatCompletionRequest& request, const keelbase::AIProviderConfiguration& configuration) const;
    std::string apiKey(const keelbase::AIProviderConfiguration& configuration) const;

    const SonatraCredentialStore* credentialStore_;
};

}  // namespace sonatra

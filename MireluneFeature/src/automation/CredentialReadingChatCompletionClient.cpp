#include "automation/CredentialReadingChatCompletionClient.h"

#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraHTTPClient.h>

namespace mirelunefeature {

CredentialReadingChatCompletionClient::CredentialReadingChatCompletionClient(std::shared_ptr<sonatra::SonatraHTTPClient> session,
                                                                             bridge::RequestCredentialsReader readCredentials)
    : session_(std::move(session)), readCredentials_(std::move(readCredentials)) {}

QCoro::Task<sonatra::ChatCompletionResult> CredentialReadingChatCompletionClient::complete(const sonatra::ChatCompletionRequest& request,
                                                                                           const keelbase::AIProviderDescriptor& provider,
                                                                                           const keelbase::AIProviderConfiguration& configuration) {
    // Both stay alive for the call's length, this client possibly not.
    const std::shared_ptr<sonatra::SonatraHTTPClient> session = session_;
    auto reading = readCredentials_(bridge::aiProviderRequestReferences(configuration));
    const std::shared_ptr<const sonatra::SonatraCredentialStore> credentials = co_await std::move(reading);
    sonatra::URLSessionChatCompletionClient client(*session, *credentials);
    auto completing = client.complete(request, provider, configuration);
    co_return co_await std::move(completing);
}

}  // namespace mirelunefeature

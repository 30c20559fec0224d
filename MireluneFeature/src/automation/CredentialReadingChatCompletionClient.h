#pragma once

#include <mirelunefeature/settings/ProviderCredentials.h>

#include <sonatra/llm/ChatCompletionClient.h>

#include <memory>

namespace sonatra {
class SonatraHTTPClient;
}

namespace mirelunefeature {

// A chat client that reads the configuration's secrets afresh before each completion, off the
// main thread, and then completes over the HTTP client with what it read; a keychain failure is
// thrown before anything is sent.
class CredentialReadingChatCompletionClient final : public sonatra::ChatCompletionClient {
public:
    CredentialReadingChatCompletionClient(std::shared_ptr<sonatra::SonatraHTTPClient> session, bridge::RequestCredentialsReader readCredentials);

    QCoro::Task<sonatra::ChatCompletionResult> complete(const sonatra::ChatCompletionRequest& request,
                                                        const keelbase::AIProviderDescriptor& provider,
                                                        const keelbase::AIProviderConfiguration& configuration) override;

private:
    std::shared_ptr<sonatra::SonatraHTTPClient> session_;
    bridge::RequestCredentialsReader readCredentials_;
};

}  // namespace mirelunefeature

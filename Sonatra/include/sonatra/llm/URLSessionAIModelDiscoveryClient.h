#pragma once

#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/transport/SonatraHTTPClient.h>

#include <keelbase/providers/AIProviderModelDiscoveryDebugResult.h>

#include <QCoro/QCoroTask>

#include <string>
#include <vector>

namespace sonatra {

// Lists a provider's models. The trace entry point performs the same exchange and, instead of
// failing on an HTTP or parse error, returns it with headers and bodies masked for the model
// debugger. Holds no mutable state; the session and store must outlive every call.
class URLSessionAIModelDiscoveryClient {
public:
    URLSessionAIModelDiscoveryClient(SonatraHTTPClient& session, const SonatraCredentialStore& credentialStore)
        : session_(session), requestBuilder_(credentialStore) {}

    QCoro::Task<std::vector<keelbase::AIModelReference>> discoverModels(const keelbase::AIProviderDescriptor& provider,
                                                                        const keelbase::AIProviderConfiguration& configuration);
    // Fails only when the request cannot be built or the transport fails.
    QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> discoverModelsWithDebugTrace(
        const keelbase::AIProviderDescriptor& provider, const keelbase::AIProviderConfiguration& configuration);

private:
    SonatraHTTPClient& session_;
    const AIProviderRequestBuilder requestBuilder_;
};

}  // namespace sonatra

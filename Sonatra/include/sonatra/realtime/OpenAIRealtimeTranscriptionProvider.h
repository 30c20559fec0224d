#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <base/URL.h>

#include <memory>
#include <string>

namespace sonatra {

// Live transcription through the OpenAI realtime API in its transcription mode. A session opens
// once the service has announced it (within the request's 60 s, counted from connect).
class OpenAIRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    OpenAIRealtimeTranscriptionProvider(base::URL baseURL, std::string configurationID, std::string modelID,
                                        std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                        std::shared_ptr<SonatraWebSocketConnector> connector);

    // Missing key: missingCredential; the first event not a session announcement: invalidResponse.
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

    // wss, the base path + "/realtime", the one query item intent=transcription; the key as a
    // bearer and "OpenAI-Beta: realtime=v1".
    URLRequest websocketRequest() const;

private:
    base::URL baseURL_;
    std::string configurationID_;
    std::string modelID_;
    std::shared_ptr<const SonatraCredentialStore> credentialStore_;
    std::shared_ptr<SonatraWebSocketConnector> connector_;
};

}  // namespace sonatra

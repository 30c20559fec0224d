#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraWebSocketConnection.h>
#include <sonatra/runtime/TranscriptionRequest.h>

#include <base/URL.h>

#include <memory>
#include <string>

namespace sonatra {

// Live transcription through Deepgram's streaming listen websocket; a session is returned as
// soon as the connection is asked for.
class DeepgramRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    DeepgramRealtimeTranscriptionProvider(base::URL baseURL, std::string configurationID, std::string modelID,
                                          TranscriptionProviderOptions providerOptions,
                                          std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                          std::shared_ptr<SonatraWebSocketConnector> connector);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

private:
    base::URL baseURL_;
    std::string configurationID_;
    std::string modelID_;
    TranscriptionProviderOptions providerOptions_;
    std::shared_ptr<const SonatraCredentialStore> credentialStore_;
    std::shared_ptr<SonatraWebSocketConnector> connector_;
};

}  // namespace sonatra

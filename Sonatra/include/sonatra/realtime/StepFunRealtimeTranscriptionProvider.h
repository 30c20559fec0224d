#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <base/URL.h>

#include <memory>
#include <string>

namespace sonatra {

// Live transcription through the StepFun realtime websocket at `baseURL`, used as it stands.
// The session is returned once its configuration is sent, before the service confirms it.
class StepFunRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    StepFunRealtimeTranscriptionProvider(base::URL baseURL, std::string configurationID, std::string modelID,
                                         std::shared_ptr<const SonatraCredentialStore> credentialStore,
                                         std::shared_ptr<SonatraWebSocketConnector> connector);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

private:
    base::URL baseURL_;
    std::string configurationID_;
    std::string modelID_;
    std::shared_ptr<const SonatraCredentialStore> credentialStore_;
    std::shared_ptr<SonatraWebSocketConnector> connector_;
};

}  // namespace sonatra

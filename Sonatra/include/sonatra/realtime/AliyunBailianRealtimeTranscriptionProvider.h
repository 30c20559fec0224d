#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/transport/SonatraWebSocketConnection.h>

#include <base/URL.h>

#include <memory>
#include <string>

namespace sonatra {

// Live transcription through the Aliyun Bailian (DashScope) realtime websockets; the model id
// picks the protocol. The session is returned once its start command is sent.
class AliyunBailianRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    AliyunBailianRealtimeTranscriptionProvider(base::URL baseURL, std::string configurationID, std::string modelID,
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

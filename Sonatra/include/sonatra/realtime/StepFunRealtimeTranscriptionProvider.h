#pragma once

#include <sonatra/realtime/RealtimeTranscriptionEndpoint.h>
#include <sonatra/realtime/RealtimeTranscriptionProvider.h>

#include <memory>

namespace sonatra {

// Live transcription through the StepFun realtime websocket at `baseURL`, used as it stands.
// The session is returned once its configuration is sent, before the service confirms it.
class StepFunRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    explicit StepFunRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

private:
    RealtimeTranscriptionEndpoint endpoint_;
};

}  // namespace sonatra

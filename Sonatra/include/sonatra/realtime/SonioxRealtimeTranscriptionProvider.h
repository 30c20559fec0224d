#pragma once

#include <sonatra/realtime/RealtimeTranscriptionEndpoint.h>
#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/TranscriptionRequest.h>

#include <memory>

namespace sonatra {

// Live transcription through the Soniox realtime websocket at `baseURL`, used as it stands. The
// session is returned once the start message is sent; no reply is awaited.
class SonioxRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    SonioxRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint, TranscriptionProviderOptions providerOptions);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

private:
    RealtimeTranscriptionEndpoint endpoint_;
    TranscriptionProviderOptions providerOptions_;
};

}  // namespace sonatra

#pragma once

#include <sonatra/realtime/RealtimeTranscriptionEndpoint.h>
#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/TranscriptionRequest.h>

#include <memory>

namespace sonatra {

// Live transcription through Deepgram's streaming listen websocket; a session is returned as
// soon as the connection is asked for.
class DeepgramRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    DeepgramRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint, TranscriptionProviderOptions providerOptions);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

private:
    RealtimeTranscriptionEndpoint endpoint_;
    TranscriptionProviderOptions providerOptions_;
};

}  // namespace sonatra

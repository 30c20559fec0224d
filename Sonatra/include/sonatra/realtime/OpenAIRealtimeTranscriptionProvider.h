#pragma once

#include <sonatra/realtime/RealtimeTranscriptionEndpoint.h>
#include <sonatra/realtime/RealtimeTranscriptionProvider.h>

#include <memory>

namespace sonatra {

// Live transcription through the OpenAI realtime API in its transcription mode. A session opens
// once the service has announced it (within the request's 60 s, counted from connect).
class OpenAIRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    explicit OpenAIRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint);

    // Missing key: missingCredential; the first event not a session announcement: invalidResponse.
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

    // wss, the base path + "/realtime", the one query item intent=transcription; the key as a
    // bearer and "OpenAI-Beta: realtime=v1".
    URLRequest websocketRequest() const;

private:
    RealtimeTranscriptionEndpoint endpoint_;
};

}  // namespace sonatra

#pragma once

#include <sonatra/realtime/RealtimeTranscriptionEndpoint.h>
#include <sonatra/realtime/RealtimeTranscriptionProvider.h>

#include <memory>

namespace sonatra {

// Live transcription through the Aliyun Bailian (DashScope) realtime websockets; the model id
// picks the protocol. The session is returned once its start command is sent.
class AliyunBailianRealtimeTranscriptionProvider final : public RealtimeTranscriptionProvider {
public:
    explicit AliyunBailianRealtimeTranscriptionProvider(RealtimeTranscriptionEndpoint endpoint);

    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startSession(RealtimeTranscriptionStartRequest request,
                                                                            base::CancellationToken token = {}) override;

private:
    RealtimeTranscriptionEndpoint endpoint_;
};

}  // namespace sonatra

#pragma once

#include <sonatra/realtime/RealtimeSessionFrame.h>

#include <memory>
#include <string>

namespace sonatra {

class HeldAudio;

// A live transcription over the StepFun realtime websocket. Audio is held back until the
// service confirms the session ("session.updated"); while that backlog is being sent, new
// audio joins its end, and the one commit follows the last chunk. Voice detection on the
// service completes a transcription at each pause: those before the commit are merged into the
// final transcript and reading goes on; the first one after the commit completes the session.
// 30 s after the latest finish() without it, the session fails.
class StepFunRealtimeTranscriptionSession final : public RealtimeSessionFrame {
public:
    // Starts reading, then sends the session update.
    static QCoro::Task<std::shared_ptr<StepFunRealtimeTranscriptionSession>> open(std::shared_ptr<SonatraWebSocketConnection> connection,
                                                                                  std::string sessionUpdate);

    ~StepFunRealtimeTranscriptionSession() override;

    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;

private:
    QCoro::Task<bool> handleMessage(base::Bytes message) override;
    void finalizationTimedOut() override;
    QCoro::Task<void> sendCommit();
    explicit StepFunRealtimeTranscriptionSession(std::shared_ptr<SonatraWebSocketConnection> connection);

    std::string finalTranscript_;
    std::unique_ptr<HeldAudio> pendingAudio_;
    bool commitSent_ = false;
};

}  // namespace sonatra

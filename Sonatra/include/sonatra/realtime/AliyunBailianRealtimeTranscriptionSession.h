#pragma once

#include <sonatra/realtime/AliyunRealtimeSupport.h>
#include <sonatra/realtime/RealtimeSessionFrame.h>

#include <memory>
#include <string>

namespace sonatra {

class HeldAudio;

// A live transcription over an Aliyun Bailian realtime websocket, in either protocol. Audio is
// held back until the service has started ("task-started", "session.updated") and then sent
// in order; the end command waits for the last held chunk. Finished sentences or completed
// items grow the final transcript; "task-finished" or "session.finished" complete the session,
// which reads on until the connection ends. 30 s after the latest finish() without that end,
// the session fails.
class AliyunBailianRealtimeTranscriptionSession final : public RealtimeSessionFrame {
public:
    // Starts reading, then sends the start command.
    static QCoro::Task<std::shared_ptr<AliyunBailianRealtimeTranscriptionSession>> open(std::shared_ptr<SonatraWebSocketConnection> connection,
                                                                                        AliyunRealtimeSupport::Kind kind, std::string modelID,
                                                                                        std::string startCommand);
    ~AliyunBailianRealtimeTranscriptionSession() override;

    // Resampled to the model's rate (8 kHz for "8k" models), raw binary (task protocol) or
    // base64 in JSON (session protocol).
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;

private:
    AliyunBailianRealtimeTranscriptionSession(std::shared_ptr<SonatraWebSocketConnection> connection, AliyunRealtimeSupport::Kind kind,
                                              std::string modelID);
    QCoro::Task<bool> handleMessage(base::Bytes message) override;
    QCoro::Task<void> handleFunEvent(const base::Json& event);
    QCoro::Task<void> handleQwenEvent(const base::Json& event);
    void finalizationTimedOut() override;

    const AliyunRealtimeSupport::Kind kind_;
    const std::string modelID_;
    std::unique_ptr<HeldAudio> pendingAudio_;
    std::string finalTranscript_;
};

}  // namespace sonatra

#pragma once

#include <sonatra/realtime/RealtimeSessionFrame.h>

#include <memory>
#include <string>

namespace sonatra {

// A live transcription over Deepgram's listen websocket. Final segments are merged into the
// final transcript, interim ones shown merged onto it. The session completes when the
// connection ends (the service closes it after "CloseStream"), whatever the reason, with the
// text gathered so far; so it does 30 s after the latest finish().
class DeepgramRealtimeTranscriptionSession final : public RealtimeSessionFrame {
public:
    // Starts reading at once.
    static std::shared_ptr<DeepgramRealtimeTranscriptionSession> open(std::shared_ptr<SonatraWebSocketConnection> connection);

    // Resampled to 16 kHz, sent as raw PCM in a binary message.
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;

private:
    using RealtimeSessionFrame::RealtimeSessionFrame;
    QCoro::Task<bool> handleMessage(base::Bytes message) override;
    void readFailed(std::exception_ptr error) override;
    void finalizationTimedOut() override;
    void completeWithTextSoFar();

    std::string finalTranscript_;
};

}  // namespace sonatra

#pragma once

#include <sonatra/realtime/RealtimeSessionFrame.h>
#include <sonatra/realtime/SonioxRealtimeToken.h>
#include <sonatra/realtime/SonioxRealtimeTokenAccumulator.h>

#include <base/Json.h>

#include <memory>
#include <vector>

namespace sonatra {

// A live transcription over the Soniox realtime websocket: raw PCM in binary messages, token
// messages folded into the live text (each partial replaces the last), an empty binary message
// to end the audio, and completion at "finished". An error message or a message that is not
// JSON fails the session. 30 s after the latest finish() without "finished", it fails with
// finalizationTimedOut; a finish() after the session has ended answers at once.
class SonioxRealtimeTranscriptionSession final : public RealtimeSessionFrame {
public:
    // Starts reading at once.
    static std::shared_ptr<SonioxRealtimeTranscriptionSession> open(std::shared_ptr<SonatraWebSocketConnection> connection);

    // Resampled to 16 kHz; a frame that is still not mono is refused.
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;

    // The tokens of a "tokens" value: nothing unless it is a list of objects; objects without a
    // text are skipped.
    static std::vector<SonioxRealtimeToken> parseTokens(const base::Json* value);

private:
    using RealtimeSessionFrame::RealtimeSessionFrame;
    QCoro::Task<bool> handleMessage(base::Bytes message) override;
    void finalizationTimedOut() override;

    SonioxRealtimeTokenAccumulator accumulator_;
};

}  // namespace sonatra

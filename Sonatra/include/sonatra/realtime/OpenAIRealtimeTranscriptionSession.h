#pragma once

#include <sonatra/realtime/LiveTranscriptionTextAccumulator.h>
#include <sonatra/realtime/RealtimeSessionFrame.h>

#include <memory>
#include <set>
#include <string>

namespace sonatra {

// A live transcription over the OpenAI realtime API. Voice detection on the service commits
// the audio at each pause, so every completed item is folded into the live text and yielded,
// and the session goes on. After finish() has committed the rest, the session completes with
// the live text once the service has answered that commit and no committed item awaits its
// transcription. 30 s after the latest finish() without that, it fails.
class OpenAIRealtimeTranscriptionSession final : public RealtimeSessionFrame {
public:
    // Sends the session update, then starts reading.
    static QCoro::Task<std::shared_ptr<OpenAIRealtimeTranscriptionSession>> open(std::shared_ptr<SonatraWebSocketConnection> connection,
                                                                                 std::string sessionUpdate);

    // Resampled to 24 kHz, base64 in JSON.
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    // Commits the buffer and waits; a session that has ended answers at once, sending nothing.
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;

private:
    using RealtimeSessionFrame::RealtimeSessionFrame;
    QCoro::Task<bool> handleMessage(base::Bytes message) override;
    void finalizationTimedOut() override;
    void ingest(const TranscriptionPartialResult& partial);
    bool completesNow() const { return commitSent_ && commitAnswered_ && awaitedItems_.empty(); }

    LiveTranscriptionTextAccumulator liveTranscriptionAccumulator_;
    bool commitSent_ = false;
    bool commitAnswered_ = false;
    std::set<std::string> awaitedItems_;  // committed, not yet transcribed
    std::set<std::string> detectedItems_;  // announced by the service's voice detection when the speech stopped
};

}  // namespace sonatra

#pragma once

#include <sonatra/realtime/RealtimeTranscriptionProvider.h>
#include <sonatra/runtime/TranscriptionProvider.h>

#include <memory>
#include <string>

namespace sonatra {

// A realtime provider used as a batch one: a finished recording is played through a session;
// when allowed, a failure of that path is answered by the batch provider instead. A session
// that failed is cancelled before anything else happens, so it holds no connection open.
class RealtimeFallbackTranscriptionProvider final : public TranscriptionProvider {
public:
    RealtimeFallbackTranscriptionProvider(std::string id, std::shared_ptr<RealtimeTranscriptionProvider> realtimeProvider,
                                          std::shared_ptr<TranscriptionProvider> batchProvider, bool fallsBackToBatch);

    std::string id() const override { return id_; }
    // No frames: SonatraError::emptyAudio, nothing opened or tried.
    QCoro::Task<TranscriptionResult> transcribe(TranscriptionRequest request, base::CancellationToken token = {}) override;
    // The session's stream at once; the frames and finish() go out from a task of their own,
    // which cancels the session on a failure. Never falls back.
    QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> stream(TranscriptionRequest request,
                                                                          base::CancellationToken token = {}) override;

private:
    std::string id_;
    std::shared_ptr<RealtimeTranscriptionProvider> realtimeProvider_;
    std::shared_ptr<TranscriptionProvider> batchProvider_;
    bool fallsBackToBatch_;
};

}  // namespace sonatra

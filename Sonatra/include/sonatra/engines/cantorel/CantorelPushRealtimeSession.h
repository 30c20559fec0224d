#pragma once

#include <sonatra/realtime/RealtimeTranscriptionSession.h>
#include <sonatra/engines/packages/CantorelPackage.h>

#include <memory>
#include <optional>
#include <string>

namespace sonatra {

// A live session that pushes each frame into a Cantorel streaming session as it arrives. What
// the engine finalises, per utterance or cumulatively, is merged into one committed text, so
// no finished utterance is lost from the result. Keeps its model alive; lives on the thread
// that calls it, its package calls run on the shared background pool.
class CantorelPushRealtimeSession : public RealtimeTranscriptionSession {
public:
    platform::AsyncStream<TranscriptionPartialResult>& partialResults() override { return partialResults_; }
    // Dropped once finished or cancelled.
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken token = {}) override;
    // A second call throws SonatraError::unsupportedStreaming.
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken token = {}) override;
    QCoro::Task<void> cancel(base::CancellationToken token = {}) override;

protected:
    CantorelPushRealtimeSession(std::shared_ptr<CantorelPackage::SpeechModel> model, std::shared_ptr<CantorelPackage::StreamingSession> session,
                                std::string diagnostics, bool asksForPendingPartial);

private:
    using Stream = platform::AsyncStream<TranscriptionPartialResult>;
    CantorelPushRealtimeSession(std::shared_ptr<CantorelPackage::SpeechModel> model, std::shared_ptr<CantorelPackage::StreamingSession> session,
                                std::string diagnostics, bool asksForPendingPartial, std::pair<Stream, Stream::Continuation> stream);
    void yieldFinal(const std::string& text);
    void commit(const std::string& text);

    const std::shared_ptr<CantorelPackage::SpeechModel> model_;
    const std::shared_ptr<CantorelPackage::StreamingSession> session_;
    const std::string diagnostics_;
    const bool asksForPendingPartial_;
    bool didComplete_ = false;
    std::string committed_;
    std::optional<std::string> lastFinal_;
    Stream partialResults_;
    Stream::Continuation continuation_;
};

// The push session of the Nemotron streaming engine.
class CantorelNemotronPushRealtimeSession final : public CantorelPushRealtimeSession {
public:
    CantorelNemotronPushRealtimeSession(std::shared_ptr<CantorelPackage::NemotronModel> model,
                                        std::shared_ptr<CantorelPackage::StreamingSession> session);
};

// The push session of the Parakeet EOU engine, which also finishes its pending partial.
class CantorelParakeetPushRealtimeSession final : public CantorelPushRealtimeSession {
public:
    CantorelParakeetPushRealtimeSession(std::shared_ptr<CantorelPackage::ParakeetEOUModel> model,
                                        std::shared_ptr<CantorelPackage::StreamingSession> session);
};

}  // namespace sonatra

#include <sonatra/engines/cantorel/CantorelPushRealtimeSession.h>

#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/cantorel/CantorelAudioBridge.h>

#include "engines/packages/BackgroundPool.h"

namespace sonatra {

CantorelPushRealtimeSession::CantorelPushRealtimeSession(std::shared_ptr<CantorelPackage::SpeechModel> model,
                                                         std::shared_ptr<CantorelPackage::StreamingSession> session, std::string diagnostics,
                                                         bool asksForPendingPartial)
    : CantorelPushRealtimeSession(std::move(model), std::move(session), std::move(diagnostics), asksForPendingPartial, Stream::make()) {}

CantorelPushRealtimeSession::CantorelPushRealtimeSession(std::shared_ptr<CantorelPackage::SpeechModel> model,
                                                         std::shared_ptr<CantorelPackage::StreamingSession> session, std::string diagnostics,
                                                         bool asksForPendingPartial, std::pair<Stream, Stream::Continuation> stream)
    : model_(std::move(model)),
      session_(std::move(session)),
      diagnostics_(std::move(diagnostics)),
      asksForPendingPartial_(asksForPendingPartial),
      partialResults_(std::move(stream.first)),
      continuation_(std::move(stream.second)) {}

void CantorelPushRealtimeSession::yieldFinal(const std::string& text) {
    continuation_.yield({text, true, true});
    lastFinal_ = text;
}

void CantorelPushRealtimeSession::commit(const std::string& text) { committed_ = RealtimeTranscriptAccumulator::merge(committed_, text); }

QCoro::Task<void> CantorelPushRealtimeSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    if (didComplete_) co_return;
    auto samples = CantorelAudioBridge::floatSamples(frame, model_->sampleRate());
    auto pushing = onBackgroundPool([session = session_, samples = std::move(samples)] { return session->push(samples); });
    auto partials = co_await std::move(pushing);
    for (const auto& partial : partials) {
        continuation_.yield({partial.text, partial.isFinal, !partial.isFinal});
        if (partial.isFinal) {
            lastFinal_ = partial.text;
            commit(partial.text);
        }
    }
}

QCoro::Task<TranscriptionResult> CantorelPushRealtimeSession::finish(base::CancellationToken) {
    if (didComplete_) throw SonatraError::unsupportedStreaming();
    didComplete_ = true;
    if (asksForPendingPartial_) {
        auto asking = onBackgroundPool([session = session_] { return session->pendingPartial(); });
        auto pending = co_await std::move(asking);
        if (pending) {
            yieldFinal(pending->text);
            commit(pending->text);
        }
    }
    std::vector<CantorelPackage::Partial> finalised;
    try {
        auto finalising = onBackgroundPool([session = session_] { return session->finalize(); });
        finalised = co_await std::move(finalising);
    } catch (...) {
        continuation_.finish();
        throw;
    }
    for (const auto& partial : finalised) commit(partial.text);
    if (!committed_.empty() && committed_ != lastFinal_) yieldFinal(committed_);
    continuation_.finish();
    co_return TranscriptionResult{committed_, std::nullopt, std::nullopt, std::nullopt, diagnostics_};
}

QCoro::Task<void> CantorelPushRealtimeSession::cancel(base::CancellationToken) {
    if (!didComplete_) {
        didComplete_ = true;
        continuation_.finish();
    }
    co_return;
}

CantorelNemotronPushRealtimeSession::CantorelNemotronPushRealtimeSession(std::shared_ptr<CantorelPackage::NemotronModel> model,
                                                                         std::shared_ptr<CantorelPackage::StreamingSession> session)
    : CantorelPushRealtimeSession(std::move(model), std::move(session), "cantorel/nemotron-streaming", false) {}

CantorelParakeetPushRealtimeSession::CantorelParakeetPushRealtimeSession(std::shared_ptr<CantorelPackage::ParakeetEOUModel> model,
                                                                         std::shared_ptr<CantorelPackage::StreamingSession> session)
    : CantorelPushRealtimeSession(std::move(model), std::move(session), "cantorel/parakeet-streaming", true) {}

}  // namespace sonatra

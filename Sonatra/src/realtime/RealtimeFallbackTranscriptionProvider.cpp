#include <sonatra/realtime/RealtimeFallbackTranscriptionProvider.h>

#include <sonatra/runtime/SonatraError.h>

namespace sonatra {
namespace {

RealtimeTranscriptionStartRequest startRequest(const TranscriptionRequest& request) {
    return {request.languageRoute, request.promptHint};
}

// Plays the frames through the session and drops its result; a failure cancels the session.
QCoro::Task<void> playInBackground(std::shared_ptr<RealtimeTranscriptionSession> session, std::vector<PCMFrame> frames) {
    try {
        for (auto& frame : frames) co_await session->appendPCM16(std::move(frame));
        co_await session->finish();
        co_return;
    } catch (...) {
    }
    co_await session->cancel();
}

}  // namespace

RealtimeFallbackTranscriptionProvider::RealtimeFallbackTranscriptionProvider(std::string id,
                                                                             std::shared_ptr<RealtimeTranscriptionProvider> realtimeProvider,
                                                                             std::shared_ptr<TranscriptionProvider> batchProvider,
                                                                             bool fallsBackToBatch)
    : id_(std::move(id)), realtimeProvider_(std::move(realtimeProvider)), batchProvider_(std::move(batchProvider)),
      fallsBackToBatch_(fallsBackToBatch) {}

QCoro::Task<TranscriptionResult> RealtimeFallbackTranscriptionProvider::transcribe(TranscriptionRequest request,
                                                                                  base::CancellationToken token) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    std::shared_ptr<RealtimeTranscriptionSession> session;
    std::exception_ptr failure;
    try {
        session = co_await realtimeProvider_->startSession(startRequest(request), token);
        for (const auto& frame : request.audioFrames) co_await session->appendPCM16(frame, token);
        const TranscriptionResult result = co_await session->finish(token);
        co_return result.applying(request.languageRoute);
    } catch (...) {
        failure = std::current_exception();
    }
    if (session) co_await session->cancel();
    if (!fallsBackToBatch_) std::rethrow_exception(failure);
    const TranscriptionResult result = co_await batchProvider_->transcribe(request, token);
    co_return result.applying(request.languageRoute);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> RealtimeFallbackTranscriptionProvider::stream(TranscriptionRequest request,
                                                                                                            base::CancellationToken token) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    auto session = co_await realtimeProvider_->startSession(startRequest(request), std::move(token));
    playInBackground(session, std::move(request.audioFrames));
    co_return std::move(session->partialResults());
}

}  // namespace sonatra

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
        for (auto& frame : frames) {
            auto appending = session->appendPCM16(std::move(frame));
            co_await std::move(appending);
        }
        auto finishing = session->finish();
        co_await std::move(finishing);
        co_return;
    } catch (...) {
    }
    auto cancelling = session->cancel();
    co_await std::move(cancelling);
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
        auto startingSession = realtimeProvider_->startSession(startRequest(request), token);
        session = co_await std::move(startingSession);
        for (const auto& frame : request.audioFrames) {
            auto appending = session->appendPCM16(frame, token);
            co_await std::move(appending);
        }
        auto finishing = session->finish(token);
        const TranscriptionResult result = co_await std::move(finishing);
        co_return result.applying(request.languageRoute);
    } catch (...) {
        failure = std::current_exception();
    }
    if (session) {
        auto cancelling = session->cancel();
        co_await std::move(cancelling);
    }
    if (!fallsBackToBatch_) std::rethrow_exception(failure);
    auto transcribing = batchProvider_->transcribe(request, token);
    const TranscriptionResult result = co_await std::move(transcribing);
    co_return result.applying(request.languageRoute);
}

QCoro::Task<platform::AsyncStream<TranscriptionPartialResult>> RealtimeFallbackTranscriptionProvider::stream(TranscriptionRequest request,
                                                                                                            base::CancellationToken token) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    auto startingSession = realtimeProvider_->startSession(startRequest(request), std::move(token));
    auto session = co_await std::move(startingSession);
    playInBackground(session, std::move(request.audioFrames));
    co_return std::move(session->partialResults());
}

}  // namespace sonatra

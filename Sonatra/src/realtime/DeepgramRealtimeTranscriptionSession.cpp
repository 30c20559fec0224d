#include <sonatra/realtime/DeepgramRealtimeTranscriptionSession.h>

#include <sonatra/realtime/DeepgramRealtimeSupport.h>
#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {

std::shared_ptr<DeepgramRealtimeTranscriptionSession> DeepgramRealtimeTranscriptionSession::open(
    std::shared_ptr<SonatraWebSocketConnection> connection) {
    std::shared_ptr<DeepgramRealtimeTranscriptionSession> session(new DeepgramRealtimeTranscriptionSession(std::move(connection)));
    session->startReading();
    return session;
}

QCoro::Task<void> DeepgramRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    auto sending = connection().send(PCM16Resampler::resample(frame, 16000).pcm16LittleEndian);
    co_await std::move(sending);
}

QCoro::Task<TranscriptionResult> DeepgramRealtimeTranscriptionSession::finish(base::CancellationToken) {
    if (hasOutcome()) co_return co_await waitForOutcome();
    auto sending = connection().send(std::string(DeepgramRealtimeSupport::closeStream));
    co_await std::move(sending);
    restartFinalizationTimeout();
    co_return co_await waitForOutcome();
}

QCoro::Task<bool> DeepgramRealtimeTranscriptionSession::handleMessage(base::Bytes message) {
    const auto object = RealtimeJSON::object(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    if (!object) co_return true;
    const auto partial = DeepgramRealtimeSupport::partial(*object);
    if (!partial) co_return true;
    const std::string merged = RealtimeTranscriptAccumulator::merge(finalTranscript_, partial->text);
    if (partial->isFinal) finalTranscript_ = merged;
    yield({merged, partial->isFinal, std::nullopt});
    co_return true;
}

void DeepgramRealtimeTranscriptionSession::completeWithTextSoFar() { complete({base::trimmed(finalTranscript_)}); }

// Whatever ended the connection, the text so far is the result; the error reaches the caller
// through the send that failed.
void DeepgramRealtimeTranscriptionSession::readFailed(std::exception_ptr) { completeWithTextSoFar(); }

void DeepgramRealtimeTranscriptionSession::finalizationTimedOut() { completeWithTextSoFar(); }

}  // namespace sonatra

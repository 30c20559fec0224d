#include <sonatra/realtime/StepFunRealtimeTranscriptionSession.h>

#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/realtime/StepFunRealtimeSupport.h>

#include "audio/HeldAudio.h"


namespace sonatra {

QCoro::Task<std::shared_ptr<StepFunRealtimeTranscriptionSession>> StepFunRealtimeTranscriptionSession::open(
    std::shared_ptr<SonatraWebSocketConnection> connection, std::string sessionUpdate) {
    std::shared_ptr<StepFunRealtimeTranscriptionSession> session(new StepFunRealtimeTranscriptionSession(std::move(connection)));
    session->startReading();
    auto sending = session->connection().send(std::move(sessionUpdate));
    co_await std::move(sending);
    co_return session;
}

StepFunRealtimeTranscriptionSession::StepFunRealtimeTranscriptionSession(std::shared_ptr<SonatraWebSocketConnection> connection)
    : RealtimeSessionFrame(std::move(connection)),
      pendingAudio_(std::make_unique<HeldAudio>(
          [this](const base::Bytes& chunk) { return this->connection().send(StepFunRealtimeSupport::appendAudio(chunk)); },
          [this] { return sendCommit(); })) {}

QCoro::Task<void> StepFunRealtimeTranscriptionSession::sendCommit() {
    auto sending = connection().send(StepFunRealtimeSupport::commit());
    co_await std::move(sending);
    commitSent_ = true;
}

StepFunRealtimeTranscriptionSession::~StepFunRealtimeTranscriptionSession() = default;

QCoro::Task<void> StepFunRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    auto appending = pendingAudio_->append(PCM16Resampler::resample(frame, 16000).pcm16LittleEndian);
    co_await std::move(appending);
}

QCoro::Task<TranscriptionResult> StepFunRealtimeTranscriptionSession::finish(base::CancellationToken) {
    if (hasOutcome()) co_return co_await waitForOutcome();
    co_await pendingAudio_->end();
    restartFinalizationTimeout();
    co_return co_await waitForOutcome();
}

QCoro::Task<bool> StepFunRealtimeTranscriptionSession::handleMessage(base::Bytes message) {
    using Kind = StepFunRealtimeSupport::ServerEvent::Kind;
    const auto event =
        StepFunRealtimeSupport::parseServerEvent(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    switch (event.kind) {
    case Kind::ignored:
        break;
    case Kind::sessionUpdated:
        co_await pendingAudio_->start();
        break;
    case Kind::delta:
        if (event.text) yield({*event.text, false, std::nullopt});
        break;
    case Kind::completed:
        // A silent segment has no text and still counts as completed.
        if (event.text) {
            finalTranscript_ = RealtimeTranscriptAccumulator::merge(finalTranscript_, *event.text);
            yield({finalTranscript_, true, std::nullopt});
        }
        if (commitSent_) {
            complete({finalTranscript_});
            co_return false;
        }
        break;
    case Kind::error:
        throw SonatraProviderError::unsupportedProvider(SecretRedactor::redact(event.text.value_or("StepFun realtime stream error.")));
    }
    co_return true;
}

void StepFunRealtimeTranscriptionSession::finalizationTimedOut() {
    fail(std::make_exception_ptr(SonatraProviderError::unsupportedProvider("StepFun realtime finalization timed out.")));
}

}  // namespace sonatra

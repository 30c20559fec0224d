#include <sonatra/realtime/StepFunRealtimeTranscriptionSession.h>

#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/realtime/StepFunRealtimeSupport.h>

#include "audio/HeldAudio.h"

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {

QCoro::Task<std::shared_ptr<StepFunRealtimeTranscriptionSession>> StepFunRealtimeTranscriptionSession::open(
    std::shared_ptr<SonatraWebSocketConnection> connection, std::string sessionUpdate) {
    std::shared_ptr<StepFunRealtimeTranscriptionSession> session(new StepFunRealtimeTranscriptionSession(std::move(connection)));
    session->startReading();
    co_await session->connection().send(std::move(sessionUpdate));
    co_return session;
}

StepFunRealtimeTranscriptionSession::StepFunRealtimeTranscriptionSession(std::shared_ptr<SonatraWebSocketConnection> connection)
    : RealtimeSessionFrame(std::move(connection)),
      pendingAudio_(std::make_unique<HeldAudio>(
          [this](const base::Bytes& chunk) { return this->connection().send(StepFunRealtimeSupport::appendAudio(chunk)); },
          [this] { return sendCommit(); })) {}

QCoro::Task<void> StepFunRealtimeTranscriptionSession::sendCommit() {
    co_await connection().send(StepFunRealtimeSupport::commit());
    commitSent_ = true;
}

StepFunRealtimeTranscriptionSession::~StepFunRealtimeTranscriptionSession() = default;

QCoro::Task<void> StepFunRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    co_await pendingAudio_->append(PCM16Resampler::resample(frame, 16000).pcm16LittleEndian);
}

QCoro::Task<TranscriptionResult> StepFunRealtimeTranscriptionSession::finish(base::CancellationToken) {
    if (hasOutcome()) co_return co_await waitForOutcome();
    co_await pendingAudio_->end();
    restartFinalizationTimeout();
    co_return co_await waitForOutcome();
}

QCoro::Task<bool> StepFunRealtimeTranscriptionSession::handleMessage(base::Bytes message) {
    const auto event = RealtimeJSON::object(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    if (!event) co_return true;
    const base::Json* typeValue = RealtimeJSON::member(*event, {"type"});
    const std::string type = typeValue && typeValue->is_string() ? base::trimmed(typeValue->get<std::string>()) : "";
    if (type == "session.updated") {
        co_await pendingAudio_->start();
    } else if (type == "conversation.item.input_audio_transcription.delta") {
        auto text = RealtimeJSON::string(RealtimeJSON::member(*event, {"text"}));
        if (!text) text = RealtimeJSON::string(RealtimeJSON::member(*event, {"delta"}));
        if (text) yield({*text, false, std::nullopt});
    } else if (type == "conversation.item.input_audio_transcription.completed") {
        auto text = RealtimeJSON::string(RealtimeJSON::member(*event, {"transcript"}));
        if (!text) text = RealtimeJSON::string(RealtimeJSON::member(*event, {"text"}));
        // A silent segment has no text and still counts as completed.
        if (text) {
            finalTranscript_ = RealtimeTranscriptAccumulator::merge(finalTranscript_, *text);
            yield({finalTranscript_, true, std::nullopt});
        }
        if (commitSent_) {
            complete({finalTranscript_});
            co_return false;
        }
    } else if (type == "error") {
        const auto text = RealtimeJSON::string(RealtimeJSON::member(*event, {"message"}));
        throw SonatraProviderError::unsupportedProvider(SecretRedactor::redact(text.value_or("StepFun realtime stream error.")));
    }
    co_return true;
}

void StepFunRealtimeTranscriptionSession::finalizationTimedOut() {
    fail(std::make_exception_ptr(SonatraProviderError::unsupportedProvider("StepFun realtime finalization timed out.")));
}

}  // namespace sonatra

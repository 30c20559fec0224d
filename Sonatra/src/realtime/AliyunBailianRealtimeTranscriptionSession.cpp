#include <sonatra/realtime/AliyunBailianRealtimeTranscriptionSession.h>

#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/realtime/RealtimeTranscriptAccumulator.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include "audio/HeldAudio.h"

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace sonatra {
namespace {

using Protocol = AliyunRealtimeSupport::Kind::Protocol;

SonatraProviderError serviceError(const std::optional<std::string>& message, const char* fallback) {
    return SonatraProviderError::unsupportedProvider(SecretRedactor::redact(message.value_or(fallback)));
}

}  // namespace

AliyunBailianRealtimeTranscriptionSession::AliyunBailianRealtimeTranscriptionSession(std::shared_ptr<SonatraWebSocketConnection> connection,
                                                                                     AliyunRealtimeSupport::Kind kind, std::string modelID)
    : RealtimeSessionFrame(std::move(connection)), kind_(std::move(kind)), modelID_(std::move(modelID)),
      pendingAudio_(std::make_unique<HeldAudio>(
          [this](const base::Bytes& chunk) {
              if (kind_.protocol == Protocol::fun) return this->connection().send(chunk);
              return this->connection().send(AliyunRealtimeSupport::appendAudio(chunk));
          },
          [this] {
              return this->connection().send(kind_.protocol == Protocol::fun ? AliyunRealtimeSupport::finishTask(kind_.taskID)
                                                                              : AliyunRealtimeSupport::sessionFinish());
          })) {}

AliyunBailianRealtimeTranscriptionSession::~AliyunBailianRealtimeTranscriptionSession() = default;

QCoro::Task<std::shared_ptr<AliyunBailianRealtimeTranscriptionSession>> AliyunBailianRealtimeTranscriptionSession::open(
    std::shared_ptr<SonatraWebSocketConnection> connection, AliyunRealtimeSupport::Kind kind, std::string modelID, std::string startCommand) {
    std::shared_ptr<AliyunBailianRealtimeTranscriptionSession> session(
        new AliyunBailianRealtimeTranscriptionSession(std::move(connection), std::move(kind), std::move(modelID)));
    session->startReading();
    auto sending = session->connection().send(std::move(startCommand));
    co_await std::move(sending);
    co_return session;
}

QCoro::Task<void> AliyunBailianRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    auto appending = pendingAudio_->append(PCM16Resampler::resample(frame, AliyunRealtimeSupport::sampleRate(modelID_)).pcm16LittleEndian);
    co_await std::move(appending);
}

QCoro::Task<TranscriptionResult> AliyunBailianRealtimeTranscriptionSession::finish(base::CancellationToken) {
    if (hasOutcome()) co_return co_await waitForOutcome();
    co_await pendingAudio_->end();
    restartFinalizationTimeout();
    co_return co_await waitForOutcome();
}

QCoro::Task<bool> AliyunBailianRealtimeTranscriptionSession::handleMessage(base::Bytes message) {
    const auto event = RealtimeJSON::object(std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
    if (!event) co_return true;
    if (kind_.protocol == Protocol::fun) co_await handleFunEvent(*event);
    else co_await handleQwenEvent(*event);
    co_return true;
}

QCoro::Task<void> AliyunBailianRealtimeTranscriptionSession::handleFunEvent(const base::Json& event) {
    const std::string name = AliyunRealtimeSupport::event(event);
    const base::Json* payloadValue = RealtimeJSON::member(event, {"payload"});
    const base::Json payload = payloadValue && payloadValue->is_object() ? *payloadValue : base::Json::object();
    if (name == "task-started") {
        co_await pendingAudio_->start();
    } else if (name == "result-generated") {
        const auto text = RealtimeJSON::string(RealtimeJSON::member(payload, {"output", "sentence", "text"}));
        if (!text) co_return;
        const std::string merged = RealtimeTranscriptAccumulator::merge(finalTranscript_, *text);
        const bool sentenceEnd = RealtimeJSON::boolean(RealtimeJSON::member(payload, {"output", "sentence", "sentence_end"})).value_or(false);
        if (sentenceEnd) finalTranscript_ = merged;
        yield({merged, sentenceEnd, std::nullopt});
    } else if (name == "task-finished") {
        complete({finalTranscript_});
    } else if (name == "task-failed" || name == "error") {
        auto message = RealtimeJSON::string(RealtimeJSON::member(payload, {"message"}));
        if (!message) message = RealtimeJSON::string(RealtimeJSON::member(event, {"message"}));
        throw serviceError(message, "Aliyun fun ASR task failed.");
    }
}

QCoro::Task<void> AliyunBailianRealtimeTranscriptionSession::handleQwenEvent(const base::Json& event) {
    const base::Json* type = RealtimeJSON::member(event, {"type"});
    const std::string name = type && type->is_string() ? base::lowercased(base::trimmed(type->get<std::string>())) : "";
    if (name == "session.updated") {
        co_await pendingAudio_->start();
    } else if (name == "conversation.item.input_audio_transcription.text") {
        if (const auto text = RealtimeJSON::string(RealtimeJSON::member(event, {"text"})))
            yield({RealtimeTranscriptAccumulator::merge(finalTranscript_, *text), false, std::nullopt});
    } else if (name == "conversation.item.input_audio_transcription.completed") {
        if (const auto text = RealtimeJSON::string(RealtimeJSON::member(event, {"transcript"}))) {
            finalTranscript_ = RealtimeTranscriptAccumulator::merge(finalTranscript_, *text);
            yield({finalTranscript_, true, std::nullopt});
        }
    } else if (name == "session.finished") {
        complete({finalTranscript_});
    } else if (name == "error") {
        throw serviceError(RealtimeJSON::string(RealtimeJSON::member(event, {"message"})), "Aliyun qwen realtime ASR task failed.");
    }
}

void AliyunBailianRealtimeTranscriptionSession::finalizationTimedOut() {
    fail(std::make_exception_ptr(SonatraProviderError::unsupportedProvider("Aliyun Bailian realtime finalization timed out.")));
}

}  // namespace sonatra

#include <sonatra/realtime/OpenAIRealtimeTranscriptionSession.h>

#include <sonatra/realtime/OpenAIRealtimeTranscriptionMessages.h>
#include <sonatra/audio/PCM16Resampler.h>
#include <sonatra/realtime/RealtimeJSON.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/JsonCoding.h>

namespace sonatra {
namespace {

std::string stringMember(const base::Json& event, const char* key) {
    const base::Json* value = RealtimeJSON::member(event, {key});
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

QCoro::Task<std::shared_ptr<OpenAIRealtimeTranscriptionSession>> OpenAIRealtimeTranscriptionSession::open(
    std::shared_ptr<SonatraWebSocketConnection> connection, std::string sessionUpdate) {
    std::shared_ptr<OpenAIRealtimeTranscriptionSession> session(new OpenAIRealtimeTranscriptionSession(std::move(connection)));
    auto sending = session->connection().send(std::move(sessionUpdate));
    co_await std::move(sending);
    session->startReading();
    co_return session;
}

QCoro::Task<void> OpenAIRealtimeTranscriptionSession::appendPCM16(PCMFrame frame, base::CancellationToken) {
    const PCMFrame resampled = PCM16Resampler::resample(frame, 24000);
    auto sending = connection().send(OpenAIRealtimeTranscriptionMessageBuilder::appendAudio(resampled.pcm16LittleEndian));
    co_await std::move(sending);
}

QCoro::Task<TranscriptionResult> OpenAIRealtimeTranscriptionSession::finish(base::CancellationToken) {
    if (hasOutcome()) co_return co_await waitForOutcome();
    auto sending = connection().send(OpenAIRealtimeTranscriptionMessageBuilder::commit());
    co_await std::move(sending);
    commitSent_ = true;
    restartFinalizationTimeout();
    co_return co_await waitForOutcome();
}

void OpenAIRealtimeTranscriptionSession::ingest(const TranscriptionPartialResult& partial) {
    const std::string live = liveTranscriptionAccumulator_.ingest(partial);
    yield({live, partial.isFinal, std::nullopt});
}

QCoro::Task<bool> OpenAIRealtimeTranscriptionSession::handleMessage(base::Bytes message) {
    const std::string_view data(reinterpret_cast<const char*>(message.data()), message.size());
    const auto event = RealtimeJSON::object(data);
    if (!event) co_return true;
    const std::string type = stringMember(*event, "type");
    const std::string itemID = stringMember(*event, "item_id");
    if (type == "input_audio_buffer.speech_stopped") {
        if (!itemID.empty()) detectedItems_.insert(itemID);
    } else if (type == "input_audio_buffer.committed") {
        if (!itemID.empty()) awaitedItems_.insert(itemID);
        // A commit of the service's voice detection may reach us after our own commit was sent; only
        // a commit it did not announce answers ours, else the session would end on the earlier item.
        if (commitSent_ && !detectedItems_.contains(itemID)) commitAnswered_ = true;
    } else if (type == "error") {
        // Voice detection may have committed all the audio already: the commit is refused.
        if (commitSent_) commitAnswered_ = true;
    } else if (type.ends_with("input_audio_transcription.completed") || type.ends_with("input_audio_transcription.failed")) {
        // A silent segment completes too, with no text to add.
        awaitedItems_.erase(itemID);
        if (auto partial = OpenAIRealtimeTranscriptionEventParser::parse(data)) ingest(*partial);
    } else if (auto partial = OpenAIRealtimeTranscriptionEventParser::parse(data)) {
        ingest(*partial);
    }
    if (!completesNow()) co_return true;
    complete({liveTranscriptionAccumulator_.displayText()});
    co_return false;
}

void OpenAIRealtimeTranscriptionSession::finalizationTimedOut() {
    fail(std::make_exception_ptr(SonatraProviderError::unsupportedProvider("OpenAI realtime finalization timed out.")));
}

}  // namespace sonatra

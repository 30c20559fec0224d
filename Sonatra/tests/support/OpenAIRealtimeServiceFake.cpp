/*
 * Plays the server side of a realtime transcription session over a fake WebSocket and notes each
 * departure from the expected protocol as a problem. The connection handler checks the upgrade and
 * greets the client; after that, received stores and checks each event and gathers audio. A commit
 * from the client and a pause called by the test both end in commitBuffer, which takes the next
 * scripted utterance and sends its events. The item counter and the audio buffers are shared by
 * these paths.
 */
#include <sonatra/testing/OpenAIRealtimeServiceFake.h>

#include <base/JsonCoding.h>

namespace sonatra::testing {

OpenAIRealtimeServiceFake::OpenAIRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> utterances)
    : RealtimeServiceFake(server, "Bearer " + key), utterances_(utterances.begin(), utterances.end()) {
    // The handler holds this, so the fake must still exist whenever the server accepts a
    // connection.
    server.setConnectionHandler([this](FakeWebSocketPeer& peer) {
        const auto& upgrade = peer.upgrade();
        expect(upgrade.path.ends_with("/realtime"), "path " + upgrade.path);
        expect(upgrade.queryItems == std::vector<std::pair<std::string, std::string>>{{"intent", "transcription"}}, "query items");
        expect(!upgrade.header("OpenAI-Beta"), "an OpenAI-Beta header, which the published interface does not take");
        peer.sendText(base::writeJson({{"type", firstEvent},
                                       {"event_id", "event_1"},
                                       {"session", {{"id", "sess_1"}, {"object", "realtime.session"}, {"type", "transcription"}}}}));
    });
}

// The service's voice detection names the item it is about to commit when the speech stops.
void OpenAIRealtimeServiceFake::pause() {
    // The number is only previewed here; commitBuffer then increments items_ and arrives at the
    // same id. Incrementing here as well would make the two events name different items.
    const std::string item = "item_" + std::to_string(items_ + 1);
    // audio_ is not cleared by a commit, so the time counts from the start of the session: 96,000
    // bytes give 2,000 ms, however many items they were split into.
    const auto milliseconds = static_cast<std::int64_t>(audio_.size() / 48);  // 24 kHz, two bytes a sample
    peer().sendText(base::writeJson({{"type", "input_audio_buffer.speech_stopped"}, {"audio_end_ms", milliseconds}, {"item_id", item}}));
    commitBuffer(peer());
}

// Once the utterances run out, an item still completes, with an empty transcript and no delta
// before it.
void OpenAIRealtimeServiceFake::commitBuffer(FakeWebSocketPeer& peer) {
    const std::string item = "item_" + std::to_string(++items_);
    buffer_.clear();
    std::string utterance;
    if (!utterances_.empty()) {
        utterance = utterances_.front();
        utterances_.pop_front();
    }
    peer.sendText(base::writeJson({{"type", "input_audio_buffer.committed"}, {"item_id", item}, {"previous_item_id", nullptr}}));
    if (!utterance.empty())
        peer.sendText(base::writeJson(
            {{"type", "conversation.item.input_audio_transcription.delta"}, {"item_id", item}, {"content_index", 0}, {"delta", utterance}}));
    peer.sendText(base::writeJson({{"type", "conversation.item.input_audio_transcription.completed"},
                                   {"item_id", item},
                                   {"content_index", 0},
                                   {"transcript", utterance}}));
}

void OpenAIRealtimeServiceFake::received(FakeWebSocketPeer& peer, const WebSocketMessage& message) {
    const auto event = sortedObject(message);
    if (!event) return;
    events_.push_back(*event);
    const std::string type = event->value("type", "");
    // The event is already stored, so a size of 1 means that this is the first one.
    expect(events_.size() > 1 || type == "session.update", "the first event is " + type);
    if (type == "session.update") expectTranscriptionSession(*event);
    if (type == "input_audio_buffer.append") {
        const auto samples = base::base64Decode(event->value("audio", ""));
        expect(samples.has_value(), "audio that is not base64");
        if (samples) {
            audio_.insert(audio_.end(), samples->begin(), samples->end());
            buffer_.insert(buffer_.end(), samples->begin(), samples->end());
        }
    } else if (type == "input_audio_buffer.commit") {
        // With answersCommits off, the commit stays unanswered and buffer_ keeps its audio for a
        // later commit or pause.
        if (!answersCommits) return;
        // Only a commit from the client is refused for an empty buffer; pause calls commitBuffer
        // directly and gets an item even without audio.
        if (buffer_.empty())
            peer.sendText(base::writeJson({{"type", "error"},
                                           {"error",
                                            {{"type", "invalid_request_error"},
                                             {"code", "input_audio_buffer_commit_empty"},
                                             {"message", "Error committing input audio buffer: buffer too small."}}}}));
        else
            commitBuffer(peer);
    } else {
        // session.update also lands in this branch, having been checked above, so it must pass
        // here without a problem.
        expect(type == "session.update", "unknown event " + type);
    }
}

// As the service checks it: a transcription session, 24 kHz PCM in, a transcription model.
void OpenAIRealtimeServiceFake::expectTranscriptionSession(const base::Json& update) {
    const auto session = update.value("session", base::Json::object());
    expect(session.value("type", "") == "transcription", "a session that is not a transcription session");
    const auto input = session.value("audio", base::Json::object()).value("input", base::Json::object());
    expect(input.value("format", base::Json::object()) == base::Json{{"rate", 24000}, {"type", "audio/pcm"}}, "an input format other than 24 kHz PCM");
    expect(input.value("transcription", base::Json::object()).value("model", "") != "", "no transcription model");
    for (const char* beta : {"input_audio_format", "input_audio_transcription", "turn_detection"})
        expect(!session.contains(beta), std::string("the retired member session.") + beta);
}

}  // namespace sonatra::testing

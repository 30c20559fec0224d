/*
 * Plays a realtime transcription service that confirms a session before it takes audio. received
 * stores and checks each client event, and confirm, pause and sendError let the test decide when
 * the service speaks. An utterance ends through pause or the client's commit, and completeBuffer
 * answers both.
 */
#include <sonatra/testing/StepFunRealtimeServiceFake.h>

#include <base/JsonCoding.h>

namespace sonatra::testing {

StepFunRealtimeServiceFake::StepFunRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> utterances)
    : RealtimeServiceFake(server, "Bearer " + key), utterances_(utterances.begin(), utterances.end()) {}

// Until this has run, audio and commits from the client count as problems. Tests that turn
// confirmsAtOnce off call it themselves.
void StepFunRealtimeServiceFake::confirm() {
    confirmed_ = true;
    peer().sendText(base::writeJson({{"event_id", "event_s1"}, {"type", "session.updated"}, {"session", base::Json::object()}}));
}

void StepFunRealtimeServiceFake::pause() { completeBuffer(); }

void StepFunRealtimeServiceFake::sendError(const std::optional<std::string>& message) {
    base::Json event = {{"event_id", "event_e1"}, {"type", "error"}};
    if (message) event["message"] = *message;
    peer().sendText(base::writeJson(event));
}

// With the single utterance "hi", the first call sends committed, delta and completed for item_1;
// a second sends committed and an empty completed for item_2.
void StepFunRealtimeServiceFake::completeBuffer() {
    const std::string item = "item_" + std::to_string(++items_);
    std::string utterance;
    if (!utterances_.empty()) {
        utterance = utterances_.front();
        utterances_.pop_front();
    }
    peer().sendText(base::writeJson({{"type", "input_audio_buffer.committed"}, {"item_id", item}}));
    if (!utterance.empty())
        peer().sendText(base::writeJson({{"type", "conversation.item.input_audio_transcription.delta"}, {"item_id", item}, {"delta", utterance}}));
    peer().sendText(base::writeJson({{"type", "conversation.item.input_audio_transcription.completed"}, {"item_id", item}, {"transcript", utterance}}));
}

void StepFunRealtimeServiceFake::received(FakeWebSocketPeer&, const WebSocketMessage& message) {
    const auto event = sortedObject(message);
    if (!event) return;
    events_.push_back(*event);
    expectEventID(*event);
    const std::string type = event->value("type", "");
    if (type == "session.update") {
        expect(events_.size() == 1, "session.update is not the first event");
        if (confirmsAtOnce) confirm();
    } else if (type == "input_audio_buffer.append") {
        expect(confirmed_, "audio before session.updated");
        // Only the client's commit ends the audio; pause leaves commits_ alone, so audio may
        // follow it.
        expect(commits_ == 0, "audio after the commit");
        const auto samples = base::base64Decode(event->value("audio", ""));
        expect(samples.has_value(), "audio that is not base64");
        if (samples) audio_.insert(audio_.end(), samples->begin(), samples->end());
    } else if (type == "input_audio_buffer.commit") {
        expect(confirmed_, "a commit before session.updated");
        // The count goes up inside the check; a second commit is noted but still answered if
        // answersCommits is set.
        expect(++commits_ == 1, "a second commit");
        if (answersCommits) completeBuffer();
    } else {
        expect(false, "unknown event " + type);
    }
}

}  // namespace sonatra::testing

/*
 * Plays a realtime service that expects one JSON start message, then binary audio, then an empty
 * binary message as the end. Breaches of that order are recorded as problems, while token and
 * error messages go out when the test asks for them.
 */
#include <sonatra/testing/SonioxRealtimeServiceFake.h>

namespace sonatra::testing {

// The base class is initialised first, so key is read for the header before it is moved into key_.
SonioxRealtimeServiceFake::SonioxRealtimeServiceFake(FakeWebSocketServer& server, std::string key, base::Json lastTokens)
    : RealtimeServiceFake(server, "Bearer " + key), key_(std::move(key)), lastTokens_(std::move(lastTokens)) {}

void SonioxRealtimeServiceFake::sendTokens(const base::Json& tokens, bool finished) {
    base::Json message = {{"tokens", tokens}, {"final_audio_proc_ms", 480}, {"total_audio_proc_ms", 960}};
    if (finished) message["finished"] = true;
    peer().sendText(base::writeJson(message));
}

void SonioxRealtimeServiceFake::sendError(const std::string& type, const std::string& message) {
    peer().sendText(base::writeJson({{"tokens", base::Json::array()}, {"error_type", type}, {"error_message", message}, {"request_id", "req-7"}}));
}

void SonioxRealtimeServiceFake::received(FakeWebSocketPeer&, const WebSocketMessage& message) {
    if (message.isText) {
        expect(start_.is_null(), "a second text message: " + message.text());
        expect(message.text().find(key_) == std::string::npos, "the key in the start message");
        if (const auto start = sortedObject(message)) start_ = *start;
        return;
    }
    expect(!start_.is_null(), "audio before the start message");
    expect(ends_ == 0, "audio after the end of the audio");
    if (!message.data.empty()) {
        audio_.insert(audio_.end(), message.data.begin(), message.data.end());
        return;
    }
    // Counted before the answer, so any later binary message, even an empty one, is a problem.
    ++ends_;
    if (answersEnd) sendTokens(lastTokens_, true);
}

}  // namespace sonatra::testing

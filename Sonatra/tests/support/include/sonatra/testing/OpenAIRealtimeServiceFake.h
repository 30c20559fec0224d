#pragma once

#include <sonatra/testing/RealtimeServiceFake.h>

#include <base/Base64.h>
#include <base/JsonCoding.h>

#include <deque>
#include <string>
#include <vector>

namespace sonatra::testing {

// The OpenAI realtime transcription API as its published (GA) protocol has it: a connection with
// the key only, "session.created" first, a "session.update" of type "transcription" with its
// audio input settings; server-side voice detection commits the audio at each pause() (speech_stopped
// naming the item, committed, a delta and
// the completed transcription of the item, with the next scripted utterance, "" once they run
// out); a commit of an empty buffer is answered by an "error" event.
class OpenAIRealtimeServiceFake final : public RealtimeServiceFake {
public:
    OpenAIRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> utterances);

    // Voice detection ends a turn.
    void pause();
    // Every sample received, decoded from base64.
    const base::Bytes& audio() const { return audio_; }
    std::size_t bufferedBytes() const { return buffer_.size(); }
    // The client events in arrival order.
    const std::vector<base::Json>& events() const { return events_; }

    std::string firstEvent = "session.created";
    bool answersCommits = true;

private:
    void received(FakeWebSocketPeer& peer, const WebSocketMessage& message) override;
    void commitBuffer(FakeWebSocketPeer& peer);
    void expectTranscriptionSession(const base::Json& update);

    std::deque<std::string> utterances_;
    base::Bytes audio_;
    base::Bytes buffer_;
    std::vector<base::Json> events_;
    int items_ = 0;
};

}  // namespace sonatra::testing

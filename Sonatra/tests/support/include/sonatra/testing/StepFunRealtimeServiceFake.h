#pragma once

#include <sonatra/testing/RealtimeServiceFake.h>

#include <base/Base64.h>
#include <base/JsonCoding.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sonatra::testing {

// The StepFun realtime websocket: "session.update" is answered by "session.updated" (at once, or
// when the test calls confirm()); base64 audio events; server voice detection completes a
// transcription at each pause() and at the commit, with the next scripted utterance ("" once
// they run out). Audio before the confirmation, after the commit, or a second commit are problems.
class StepFunRealtimeServiceFake final : public RealtimeServiceFake {
public:
    StepFunRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> utterances);

    void confirm();
    void pause();
    void sendError(const std::optional<std::string>& message);

    const base::Bytes& audio() const { return audio_; }
    int commitCount() const { return commits_; }
    const std::vector<base::Json>& events() const { return events_; }

    bool confirmsAtOnce = true;
    bool answersCommits = true;

private:
    void received(FakeWebSocketPeer& peer, const WebSocketMessage& message) override;
    void completeBuffer();

    std::deque<std::string> utterances_;
    base::Bytes audio_;
    std::vector<base::Json> events_;
    bool confirmed_ = false;
    int commits_ = 0;
    int items_ = 0;
};

}  // namespace sonatra::testing

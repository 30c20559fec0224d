#pragma once

#include <sonatra/testing/RealtimeServiceFake.h>

#include <base/Base64.h>
#include <base/JsonCoding.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sonatra::testing {

// The DashScope realtime websockets in both protocols, told apart by the first command. The task
// protocol: "run-task" is answered by "task-started", audio comes as binary frames, "finish-task"
// by the last sentences ("result-generated" with sentence_end) and "task-finished". The session
// protocol: "session.update" by "session.updated", base64 audio events, "session.finish" by the
// last completed items and "session.finished". Audio before the start or after the end command,
// a second end command or a wrong task id are problems.
class AliyunRealtimeServiceFake final : public RealtimeServiceFake {
public:
    AliyunRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> lastSentences);

    void start();
    // A recognised sentence in the protocol in use; `end` marks it finished.
    void sentence(const std::string& text, bool end);
    void sendError(const std::optional<std::string>& message);

    const base::Bytes& audio() const { return audio_; }
    const base::Json& startCommand() const { return startCommand_; }
    int endCount() const { return ends_; }
    bool isTaskProtocol() const { return task_; }

    bool startsAtOnce = true;
    bool answersEnd = true;

private:
    void received(FakeWebSocketPeer& peer, const WebSocketMessage& message) override;
    void taskCommand(const base::Json& command);
    void sessionEvent(const base::Json& event, const std::string& text);
    void finishUp();

    std::deque<std::string> lastSentences_;
    base::Bytes audio_;
    base::Json startCommand_;
    std::string taskID_;
    bool task_ = false;
    bool started_ = false;
    int ends_ = 0;
};

}  // namespace sonatra::testing

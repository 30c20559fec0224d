/*
 * Plays the server side of a realtime speech service over a fake web socket, in two protocols. In
 * the task protocol commands carry a header object and audio arrives as binary messages; in the
 * session protocol there are typed events with base64 audio. The first command decides which one
 * applies from then on. Incoming messages are checked against the order of start, audio and end,
 * and the audio is collected along the way. Replies to start and end are sent automatically when
 * the matching switches are on.
 */
#include <sonatra/testing/AliyunRealtimeServiceFake.h>

#include <base/JsonCoding.h>

#include <algorithm>
#include <cctype>

namespace sonatra::testing {

// The last sentences are held back until the client ends its stream, which lets a test check that
// late results are still taken in.
AliyunRealtimeServiceFake::AliyunRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> lastSentences)
    : RealtimeServiceFake(server, "Bearer " + key), lastSentences_(lastSentences.begin(), lastSentences.end()) {}

// Needs the client's first command to have been stored: it decides the form of the reply, and
// supplies the task id or the session object that is sent back.
void AliyunRealtimeServiceFake::start() {
    started_ = true;
    if (task_)
        peer().sendText(base::writeJson({{"header", {{"task_id", taskID_}, {"event", "task-started"}, {"attributes", base::Json::object()}}},
                                         {"payload", base::Json::object()}}));
    else
        peer().sendText(base::writeJson({{"event_id", "event_1"}, {"type", "session.updated"}, {"session", startCommand_["session"]}}));
}

// The task protocol uses one event for partial and final text and tells them apart by a flag. The
// session protocol changes the event type and also the key, "text" for a partial result and
// "transcript" for a final one.
void AliyunRealtimeServiceFake::sentence(const std::string& text, bool end) {
    if (task_) {
        peer().sendText(base::writeJson(
            {{"header", {{"task_id", taskID_}, {"event", "result-generated"}, {"attributes", base::Json::object()}}},
             {"payload", {{"output", {{"sentence", {{"begin_time", 0}, {"end_time", nullptr}, {"text", text}, {"sentence_end", end}}}}}}}}));
        return;
    }
    if (end)
        peer().sendText(base::writeJson({{"type", "conversation.item.input_audio_transcription.completed"}, {"item_id", "item_1"}, {"transcript", text}}));
    else
        peer().sendText(base::writeJson({{"type", "conversation.item.input_audio_transcription.text"}, {"item_id", "item_1"}, {"text", text}}));
}

// Without a message the key is left out entirely, so a client's handling of an error with no
// explanation can be tested too.
void AliyunRealtimeServiceFake::sendError(const std::optional<std::string>& message) {
    base::Json event;
    if (task_) {
        event = {{"header", {{"task_id", taskID_}, {"event", "task-failed"}, {"error_code", "InvalidParameter"}}}, {"payload", base::Json::object()}};
        if (message) event["payload"]["message"] = *message;
    } else {
        event = {{"type", "error"}};
        if (message) event["message"] = *message;
    }
    peer().sendText(base::writeJson(event));
}

void AliyunRealtimeServiceFake::finishUp() {
    // The final sentences go out before the closing event, since a client may stop listening after
    // that. They are removed as they are sent, so a second call would send the closing event
    // alone.
    while (!lastSentences_.empty()) {
        sentence(lastSentences_.front(), true);
        lastSentences_.pop_front();
    }
    if (task_)
        peer().sendText(base::writeJson({{"header", {{"task_id", taskID_}, {"event", "task-finished"}, {"attributes", base::Json::object()}}},
                                         {"payload", {{"output", base::Json::object()}}}}));
    else
        peer().sendText(base::writeJson({{"event_id", "event_9"}, {"type", "session.finished"}}));
}

void AliyunRealtimeServiceFake::received(FakeWebSocketPeer&, const WebSocketMessage& message) {
    if (!message.isText) {
        expect(task_, "binary audio in the session protocol");
        expect(started_, "audio before task-started");
        expect(ends_ == 0, "audio after finish-task");
        audio_.insert(audio_.end(), message.data.begin(), message.data.end());
        return;
    }
    const auto command = sortedObject(message);
    if (!command) return;
    // Once stored, the start command is no longer null, so a later message cannot switch the
    // protocol.
    if (startCommand_.is_null()) {
        startCommand_ = *command;
        task_ = command->contains("header");
    }
    if (task_) taskCommand(*command);
    else sessionEvent(*command, message.text());
}

void AliyunRealtimeServiceFake::taskCommand(const base::Json& command) {
    const auto& header = command.value("header", base::Json::object());
    const std::string action = header.value("action", "");
    const std::string taskID = header.value("task_id", "");
    expect(header.value("streaming", "") == "duplex", "streaming is not duplex");
    if (action == "run-task") {
        // Remembered for the replies and for the check that finish-task names the same task.
        taskID_ = taskID;
        // The id must be 32 hexadecimal digits in lower case without dashes.
        expect(taskID.size() == 32 && std::all_of(taskID.begin(), taskID.end(), [](char c) { return std::isxdigit(c) && !std::isupper(c); }),
               "task id " + taskID);
        if (startsAtOnce) start();
        return;
    }
    expect(action == "finish-task", "unknown action " + action);
    expect(taskID == taskID_, "finish-task names another task");
    // The counter serves two rules: an end may come once, and audio that arrives after it is
    // reported.
    expect(++ends_ == 1, "a second finish-task");
    // With the switch off the end stays unanswered, which leaves the client waiting.
    if (answersEnd) finishUp();
}

void AliyunRealtimeServiceFake::sessionEvent(const base::Json& event, const std::string& text) {
    expectEventID(event);
    const std::string type = event.value("type", "");
    if (type == "session.update") {
        if (startsAtOnce) start();
    } else if (type == "input_audio_buffer.append") {
        expect(started_, "audio before session.updated");
        expect(ends_ == 0, "audio after session.finish");
        const auto samples = base::base64Decode(event.value("audio", ""));
        expect(samples.has_value(), "audio that is not base64");
        if (samples) audio_.insert(audio_.end(), samples->begin(), samples->end());
    } else if (type == "session.finish") {
        // Compares the raw message, not the parsed one, so key order and the absence of spaces
        // count: event_id first, then type.
        expect(text == "{\"event_id\":\"" + event.value("event_id", "") + "\",\"type\":\"session.finish\"}", "session.finish spelt " + text);
        expect(++ends_ == 1, "a second session.finish");
        if (answersEnd) finishUp();
    } else {
        expect(false, "unknown event " + type);
    }
}

}  // namespace sonatra::testing

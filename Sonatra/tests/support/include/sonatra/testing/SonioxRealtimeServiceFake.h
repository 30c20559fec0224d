#pragma once

#include <sonatra/testing/RealtimeServiceFake.h>

#include <base/Base64.h>
#include <base/JsonCoding.h>

#include <optional>
#include <string>

namespace sonatra::testing {

// The Soniox realtime websocket: one JSON start message, raw PCM in binary messages, token
// messages, and on the empty binary message the last final tokens and "finished". A start
// message that carries the key, audio before the start message or after the end are problems.
class SonioxRealtimeServiceFake final : public RealtimeServiceFake {
public:
    SonioxRealtimeServiceFake(FakeWebSocketServer& server, std::string key, base::Json lastTokens = base::Json::array());

    // {"tokens": tokens, ...} as the service writes them.
    void sendTokens(const base::Json& tokens, bool finished = false);
    void sendError(const std::string& type, const std::string& message);
    void sendText(const std::string& raw) { peer().sendText(raw); }

    const base::Json& startMessage() const { return start_; }
    const base::Bytes& audio() const { return audio_; }
    int endCount() const { return ends_; }

    bool answersEnd = true;

private:
    void received(FakeWebSocketPeer& peer, const WebSocketMessage& message) override;

    std::string key_;
    base::Json lastTokens_;
    base::Json start_;
    base::Bytes audio_;
    int ends_ = 0;
};

}  // namespace sonatra::testing

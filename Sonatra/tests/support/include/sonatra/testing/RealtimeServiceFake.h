#pragma once

#include <sonatra/testing/FakeWebSocketServer.h>

#include <base/Json.h>

#include <string>
#include <vector>

namespace sonatra::testing {

// What the five realtime service fakes share: the upgrade is refused with 401 unless it carries
// the key in the service's form, and every deviation from the service's protocol is noted in
// problems() (an empty list means the client spoke it faithfully).
class RealtimeServiceFake {
public:
    const std::vector<std::string>& problems() const { return problems_; }
    FakeWebSocketServer& server() { return server_; }
    // The latest connection.
    FakeWebSocketPeer& peer() { return server_.peer(server_.peerCount() - 1); }

protected:
    RealtimeServiceFake(FakeWebSocketServer& server, std::string authorization);
    virtual ~RealtimeServiceFake() = default;

    void expect(bool condition, const std::string& problem);
    // A JSON object written compactly with its keys sorted; none (and a problem) otherwise.
    std::optional<base::Json> sortedObject(const WebSocketMessage& message);
    // "event_id": a UUID in its 36-character form, lower case.
    void expectEventID(const base::Json& event);
    virtual void received(FakeWebSocketPeer& peer, const WebSocketMessage& message) = 0;

private:
    FakeWebSocketServer& server_;
    std::vector<std::string> problems_;
};

}  // namespace sonatra::testing

/*
 * Common ground of the realtime service fakes: it refuses upgrades with the wrong Authorization
 * header, passes messages to the subclass's received and collects protocol problems. A failed
 * expectation is recorded, not thrown, so the conversation goes on and a test can see several
 * problems at once.
 */
#include <sonatra/testing/RealtimeServiceFake.h>

#include <base/JsonCoding.h>
#include <base/Text.h>
#include <base/UUID.h>

namespace sonatra::testing {

RealtimeServiceFake::RealtimeServiceFake(FakeWebSocketServer& server, std::string authorization) : server_(server) {
    server_.setUpgradeCheck([authorization = std::move(authorization)](const WebSocketUpgrade& upgrade) -> std::optional<int> {
        if (upgrade.header("Authorization") != authorization) return 401;
        return std::nullopt;
    });
    server_.setMessageHandler([this](FakeWebSocketPeer& peer, const WebSocketMessage& message) { received(peer, message); });
}

void RealtimeServiceFake::expect(bool condition, const std::string& problem) {
    if (!condition) problems_.push_back(problem);
}

// The round trip through UUID accepts only the canonical lowercase form; an uppercase id parses
// but is still a problem.
void RealtimeServiceFake::expectEventID(const base::Json& event) {
    const std::string id = event.value("event_id", "");
    const auto uuid = base::UUID::fromString(id);
    expect(uuid && id == base::lowercased(uuid->uuidString()), "event id " + id);
}

std::optional<base::Json> RealtimeServiceFake::sortedObject(const WebSocketMessage& message) {
    expect(message.isText, "a JSON message came as a binary frame");
    try {
        base::Json value = base::parseJson(message.text());
        expect(value.is_object(), "not a JSON object: " + message.text());
        // An object with unsorted keys, such as {"b":1,"a":2}, is noted as a problem but still
        // returned, so the caller handles it.
        expect(base::writeJson(value, {.sortedKeys = true}) == message.text(), "not compact with sorted keys: " + message.text());
        if (value.is_object()) return value;
    } catch (const base::DecodingError&) {
        expect(false, "not JSON: " + message.text());
    }
    return std::nullopt;
}

}  // namespace sonatra::testing

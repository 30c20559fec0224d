/*
 * Plays the server side of a Deepgram streaming session. Binary messages gather in audio_ until a
 * single CloseStream text arrives, which received() answers with the final transcripts, a metadata
 * message and a normal close. sendResults() lets a test push an interim or final result itself, as
 * text or as binary.
 */
#include <sonatra/testing/DeepgramRealtimeServiceFake.h>

#include <base/JsonCoding.h>

namespace sonatra::testing {
namespace {

std::string results(const std::string& transcript, bool isFinal) {
    return base::writeJson({{"type", "Results"},
                            {"channel_index", {0, 1}},
                            {"duration", 0.5},
                            {"start", 0.0},
                            {"is_final", isFinal},
                            {"speech_final", isFinal},
                            {"channel", {{"alternatives", {{{"transcript", transcript}, {"confidence", 0.98}, {"words", base::Json::array()}}}}}}});
}

}  // namespace

DeepgramRealtimeServiceFake::DeepgramRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> finalsOnClose)
    : RealtimeServiceFake(server, "Token " + key), finalsOnClose_(std::move(finalsOnClose)) {}

void DeepgramRealtimeServiceFake::sendResults(const std::string& transcript, bool isFinal, bool asBinary) {
    const std::string message = results(transcript, isFinal);
    if (asBinary) peer().sendBinary(base::Bytes(message.begin(), message.end()));
    else peer().sendText(message);
}

void DeepgramRealtimeServiceFake::received(FakeWebSocketPeer& peer, const WebSocketMessage& message) {
    if (!message.isText) {
        expect(!closeStreamReceived_, "audio after CloseStream");
        // Checked per message, not on the total: 3 bytes followed by 5 is reported, although 8
        // arrived altogether.
        expect(message.data.size() % 2 == 0, "audio of an odd number of bytes");
        audio_.insert(audio_.end(), message.data.begin(), message.data.end());
        return;
    }
    // Compared byte for byte, so the same JSON with a space after the colon does not match.
    expect(message.text() == "{\"type\":\"CloseStream\"}", "unexpected text message " + message.text());
    expect(!closeStreamReceived_, "CloseStream sent twice");
    // Set before the early return, so audio after CloseStream is still reported when the fake
    // leaves the connection open.
    closeStreamReceived_ = true;
    if (!closesOnCloseStream) return;
    for (const auto& transcript : finalsOnClose_) peer.sendText(results(transcript, true));
    peer.sendText(base::writeJson({{"type", "Metadata"}, {"request_id", "req-1"}, {"duration", 1.0}, {"channels", 1}}));
    peer.close(1000);
}

}  // namespace sonatra::testing

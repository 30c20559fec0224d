#pragma once

#include <sonatra/testing/RealtimeServiceFake.h>

#include <base/Base64.h>

#include <string>
#include <vector>

namespace sonatra::testing {

// Deepgram's streaming listen API: raw PCM in binary messages, "Results" messages with
// "is_final", and on "CloseStream" the last final results, a "Metadata" message and a close.
class DeepgramRealtimeServiceFake final : public RealtimeServiceFake {
public:
    DeepgramRealtimeServiceFake(FakeWebSocketServer& server, std::string key, std::vector<std::string> finalsOnClose = {});

    // One "Results" message; as a binary frame when asked, which a client must read alike.
    void sendResults(const std::string& transcript, bool isFinal, bool asBinary = false);

    const base::Bytes& audio() const { return audio_; }
    bool closeStreamReceived() const { return closeStreamReceived_; }

    bool closesOnCloseStream = true;

private:
    void received(FakeWebSocketPeer& peer, const WebSocketMessage& message) override;

    std::vector<std::string> finalsOnClose_;
    base::Bytes audio_;
    bool closeStreamReceived_ = false;
};

}  // namespace sonatra::testing

#pragma once

#include <pellucor/PellucorEvent.h>
#include <pellucor/PellucorPacket.h>

#include <keelbase/remote/RemoteCommand.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pellucor {

// Turns the remote's payloads (Bluetooth values, HID reports, captured ACL packets) into events.
// Each source owns one parser and feeds it every payload in arrival order: a voice frame arrives
// split over several payloads and is emitted when the next frame begins or the session ends, and
// a release is found by comparing a button report with the one before. A plain value; no payload
// is ever read past its end.
class SiriRemoteReportParser {
public:
    struct ButtonMapping {
        std::uint16_t mask;
        keelbase::RemoteCommand command;
    };

    // Which mask bit is which button, in the order the bits are examined. Bits 0x0020, 0x0040
    // and 0x0080 are no button.
    static constexpr std::array<ButtonMapping, 13> buttonMappings = {{
        {0x0100, keelbase::RemoteCommand::home},
        {0x0200, keelbase::RemoteCommand::volumeUp},
        {0x0400, keelbase::RemoteCommand::volumeDown},
        {0x0800, keelbase::RemoteCommand::select},
        {0x1000, keelbase::RemoteCommand::power},
        {0x2000, keelbase::RemoteCommand::microphoneHold},
        {0x4000, keelbase::RemoteCommand::back},
        {0x8000, keelbase::RemoteCommand::mute},
        {0x0001, keelbase::RemoteCommand::playPause},
        {0x0002, keelbase::RemoteCommand::up},
        {0x0004, keelbase::RemoteCommand::right},
        {0x0008, keelbase::RemoteCommand::down},
        {0x0010, keelbase::RemoteCommand::left},
    }};

    // The events of one payload, in the order they arose; none for a payload it does not know,
    // which also leaves the state as it was.
    std::vector<PellucorEvent> ingestPayload(std::span<const std::uint8_t> payload);
    std::vector<PellucorEvent> ingest(const PellucorPacket& packet) { return ingestPayload(packet.payload); }

    bool isCollectingVoice() const { return isCollectingVoice_; }
    // The frame being assembled: its length byte and the packet bytes so far.
    const std::vector<std::uint8_t>& pendingVoiceFrameBytes() const { return pendingVoiceFrameBytes_; }
    std::uint16_t lastButtonMask() const { return lastButtonMask_; }
    // The button pressed through a handle-0x0023 notification, waiting for its release.
    std::optional<keelbase::RemoteCommand> last1B23Command() const { return last1B23Command_; }

    friend bool operator==(const SiriRemoteReportParser&, const SiriRemoteReportParser&) = default;

private:
    using Events = std::vector<PellucorEvent>;

    void startVoiceSession();
    void applyButtonMask(std::uint16_t mask, Events& events);
    void ingestVoicePayload(std::span<const std::uint8_t> payload, Events& events);
    void flushPendingVoiceFrame(Events& events);
    void trimPendingVoiceFrameToDeclaredLength();
    void appendPendingVoiceContinuation(std::span<const std::uint8_t> data);

    bool isCollectingVoice_ = false;
    std::vector<std::uint8_t> pendingVoiceFrameBytes_;
    std::uint16_t lastButtonMask_ = 0;
    std::optional<keelbase::RemoteCommand> last1B23Command_;
};

}  // namespace pellucor

#include <pellucor/PellucorService.h>

#include <pellucor/RecordedRemoteCaptureDecoder.h>

namespace pellucor {

std::vector<PellucorEvent> PellucorService::decodeRecordedPacketLog(std::string_view text,
                                                                    std::optional<std::string> acceptedRemoteAddress) const {
    return RecordedRemoteCaptureDecoder(std::move(acceptedRemoteAddress)).decode(text);
}

PellucorSnapshot PellucorService::makeSnapshot() const {
    using Status = keelbase::ProjectWorkstream::Status;
    return {
        "The current proof path is: paired Siri Remote -> captured transport data -> parsed reports -> reconstructed "
        "Opus voice frames -> decoded PCM.",
        {
            {"voice-boundaries", "Voice session boundaries are already observable",
             "The remote's microphone start and stop markers are recognised before any voice frame is decoded."},
            {"opus", "Voice payloads decode as 16 kHz Opus",
             "An Opus decoder turns the voice frames into mono PCM, which the system streams into its own virtual "
             "microphone."},
            {"packetlogger", "PacketLogger is the best current development adapter",
             "The packet logger gives a stable way to bring the remote up while owning the Bluetooth Low Energy link "
             "directly is still being investigated."},
        },
        {
            {"fixtures", "Recorded fixtures",
             "Build and label a reusable corpus of captures for buttons, touch and voice sessions.", Status::ready},
            {"ble", "Direct BLE transport",
             "Find out whether the dependence on the packet logger can be replaced or reduced on current system "
             "versions.",
             Status::investigating},
            {"pairing", "Reconnect and recovery",
             "Design for idle disconnects, stale device handles and restarting a session.", Status::ready},
        },
    };
}

}  // namespace pellucor

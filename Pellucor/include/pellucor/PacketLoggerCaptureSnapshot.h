#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pellucor {

// The packet-logger capture's state for display.
struct PacketLoggerCaptureSnapshot {
    std::string status;
    bool isCapturing = false;
    std::optional<std::string> remoteAddress;
    std::optional<std::string> packetLoggerPath;
    std::int64_t parsedPacketCount = 0;
    std::int64_t acceptedPacketCount = 0;
    std::int64_t acceptedVoiceLikePacketCount = 0;
    std::int64_t emittedEventCount = 0;
    std::optional<std::string> lastAcceptedPayloadPreview;  // up to 24 bytes as "1B 23 00"

    friend bool operator==(const PacketLoggerCaptureSnapshot&, const PacketLoggerCaptureSnapshot&) = default;
};

}  // namespace pellucor

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace prefalda {

// What the live remote test's debug popover shows, read in one piece: the remote microphone's
// capture as the capture last reported it and the packet logger's status and counters, each as
// stored (no counter is reset, accumulated or narrowed on its way to the page).
struct CaptureDiagnostics {
    bool isAudioCapturing = false;
    float audioPeakLevel = 0;
    std::string audioStatusText;
    std::int64_t observedTransportPayloadCount = 0;
    std::int64_t voicePayloadCandidateCount = 0;
    std::int64_t decodedVoiceFrameCount = 0;
    std::int64_t decodedVoiceSampleCount = 0;
    std::int64_t queuedMicrophoneByteCount = 0;
    std::int64_t decodeFailureCount = 0;
    std::optional<std::string> lastAudioErrorText;
    std::string packetLoggerStatusText;
    std::int64_t packetLoggerParsedPacketCount = 0;
    std::int64_t packetLoggerAcceptedPacketCount = 0;
    std::int64_t packetLoggerAcceptedVoiceLikePacketCount = 0;
    std::int64_t packetLoggerEmittedEventCount = 0;
    std::optional<std::string> packetLoggerLastAcceptedPayloadPreview;
    friend bool operator==(const CaptureDiagnostics&, const CaptureDiagnostics&) = default;
};

}  // namespace prefalda

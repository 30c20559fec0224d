#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace prefalda {

// The fields in the order the pages list them, each with where it comes from: the last capture
// snapshot (capture) or the packet logger (logger). X(source, type, name, initial).
#define PREFALDA_CAPTURE_DIAGNOSTICS(X) \
    X(capture, bool, isAudioCapturing, false) \
    X(capture, float, audioPeakLevel, 0) \
    X(capture, std::string, audioStatusText, {}) \
    X(capture, std::int64_t, observedTransportPayloadCount, 0) \
    X(capture, std::int64_t, voicePayloadCandidateCount, 0) \
    X(capture, std::int64_t, decodedVoiceFrameCount, 0) \
    X(capture, std::int64_t, decodedVoiceSampleCount, 0) \
    X(capture, std::int64_t, queuedMicrophoneByteCount, 0) \
    X(capture, std::int64_t, decodeFailureCount, 0) \
    X(capture, std::optional<std::string>, lastAudioErrorText, {}) \
    X(logger, std::string, packetLoggerStatusText, {}) \
    X(logger, std::int64_t, packetLoggerParsedPacketCount, 0) \
    X(logger, std::int64_t, packetLoggerAcceptedPacketCount, 0) \
    X(logger, std::int64_t, packetLoggerAcceptedVoiceLikePacketCount, 0) \
    X(logger, std::int64_t, packetLoggerEmittedEventCount, 0) \
    X(logger, std::optional<std::string>, packetLoggerLastAcceptedPayloadPreview, {})

// What the live remote test's debug popover shows, read in one piece: the remote microphone's
// capture as the capture last reported it and the packet logger's status and counters, each as
// stored (no counter is reset, accumulated or narrowed on its way to the page).
struct CaptureDiagnostics {
#define PREFALDA_CAPTURE_DIAGNOSTICS_FIELD(source, type, name, initial) type name = initial;
    PREFALDA_CAPTURE_DIAGNOSTICS(PREFALDA_CAPTURE_DIAGNOSTICS_FIELD)
#undef PREFALDA_CAPTURE_DIAGNOSTICS_FIELD
    friend bool operator==(const CaptureDiagnostics&, const CaptureDiagnostics&) = default;
};

// In a class with captureDiagnostics(): a reader of one field, named as the field.
#define PREFALDA_CAPTURE_DIAGNOSTICS_READER(source, type, name, initial) \
    type name() const { return captureDiagnostics().name; }

}  // namespace prefalda

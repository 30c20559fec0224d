#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pellucor {

// What the capture looks for in a captured packet's payload. A packet may start with the ACL
// header or with one byte in front of it, so the packet tests look at offsets 0 and 1.
namespace PacketLoggerPayloadTests {

using Payload = std::span<const std::uint8_t>;

// Any of the seven control markers of handles 0x0023 and 0x003A, anywhere.
bool containsKnownPadquillMarker(Payload payload);
// The four of them that open or close a voice session.
bool containsKnownVoiceBoundaryMarker(Payload payload);
bool isSiriRemoteVoiceFrameStart(Payload payload);
bool isSiriRemoteVoiceContinuation(Payload payload);
// The first FB byte is a button mask behind a 1B notification head.
bool isSiriRemoteButtonReport(Payload payload);
// A packet the capture keeps: a control marker, a voice-frame start or a button report, and
// while the remote sends voice also its continuation fragments.
bool isAccepted(Payload payload, bool isCollectingVoice);
// Counted as voice traffic.
bool isVoiceLike(Payload payload);
// The first 24 bytes as upper-case hexadecimal pairs joined by spaces.
std::string payloadPreview(Payload payload);

}  // namespace PacketLoggerPayloadTests

}  // namespace pellucor

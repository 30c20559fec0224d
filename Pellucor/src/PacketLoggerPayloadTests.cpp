#include <pellucor/PacketLoggerPayloadTests.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace pellucor::PacketLoggerPayloadTests {

namespace {

using Marker = std::array<std::uint8_t, 5>;

// The last four also bound voice sessions.
constexpr std::array<Marker, 7> controlMarkers = {{
    {0x1B, 0x23, 0x00, 0x00, 0x02},
    {0x1B, 0x23, 0x00, 0x00, 0x04},
    {0x1B, 0x23, 0x00, 0x03, 0x00},
    {0x1B, 0x23, 0x00, 0x00, 0x10},
    {0x1B, 0x23, 0x00, 0x10, 0x00},
    {0x1B, 0x3A, 0x00, 0x20, 0x00},
    {0x1B, 0x3A, 0x00, 0x00, 0x00},
}};
constexpr std::size_t firstVoiceBoundaryMarker = 3;

bool containsAny(Payload payload, std::span<const Marker> markers) {
    // Iterator search: clang 14 cannot instantiate libstdc++ 12's ranges::search over a span.
    return std::ranges::any_of(markers, [&](const Marker& marker) {
        return std::search(payload.begin(), payload.end(), marker.begin(), marker.end()) != payload.end();
    });
}

std::uint8_t transportBits(std::uint8_t byte) { return byte & 0x30; }

}  // namespace

bool containsKnownPadquillMarker(Payload payload) { return containsAny(payload, controlMarkers); }

bool containsKnownVoiceBoundaryMarker(Payload payload) {
    return containsAny(payload, std::span(controlMarkers).subspan(firstVoiceBoundaryMarker));
}

bool isSiriRemoteVoiceFrameStart(Payload p) {
    const std::size_t n = p.size();
    for (std::size_t o : {0u, 1u}) {
        if (n <= o + 1 || transportBits(p[o + 1]) != 0x20) continue;
        if (n > o + 18 && p[o + 18] == 0xB8) return true;
        if (n > o + 16 && p[o + 8] == 0x1B && p[o + 9] == 0x36 && p[o + 16] == 0xB8) return true;
    }
    return false;
}

bool isSiriRemoteVoiceContinuation(Payload p) {
    for (std::size_t o : {0u, 1u})
        if (p.size() >= o + 5 && transportBits(p[o + 1]) == 0x10) return true;
    return false;
}

bool isSiriRemoteButtonReport(Payload p) {
    auto found = std::find(p.begin(), p.end(), std::uint8_t{0xFB});
    if (found == p.end()) return false;
    const auto i = static_cast<std::size_t>(found - p.begin());
    return (i >= 3 && p[i - 3] == 0x1B) || (i >= 4 && p[i - 4] == 0x1B && p[i - 1] == 0x01);
}

bool isAccepted(Payload p, bool isCollectingVoice) {
    return containsKnownPadquillMarker(p) || isSiriRemoteVoiceFrameStart(p) || isSiriRemoteButtonReport(p) ||
           (isCollectingVoice && isSiriRemoteVoiceContinuation(p));
}

bool isVoiceLike(Payload p) {
    return containsKnownVoiceBoundaryMarker(p) || isSiriRemoteVoiceFrameStart(p) || isSiriRemoteVoiceContinuation(p);
}

std::string payloadPreview(Payload payload) {
    std::string text;
    for (std::uint8_t byte : payload.first(std::min<std::size_t>(payload.size(), 24))) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}

}  // namespace pellucor::PacketLoggerPayloadTests

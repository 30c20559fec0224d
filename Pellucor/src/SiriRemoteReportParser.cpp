/*
 * Turns raw payloads from the remote into button, voice session and voice frame events.
 * ingestPayload tries the fixed markers first, then voice fragments, then button masks, and the
 * first match wins, so the order of its tests decides how a payload that fits several forms is
 * read. Voice frames are put together across calls: a first fragment opens a pending frame,
 * continuations fill it, and the next frame or the end of the session sends it out. Key state also
 * outlasts a call, so payloads must be fed in the order they arrived.
 */
#include <pellucor/SiriRemoteReportParser.h>

#include <algorithm>
#include <utility>

namespace pellucor {
namespace {

using keelbase::RemoteCommand;
using Bytes = std::span<const std::uint8_t>;
using Marker = std::array<std::uint8_t, 5>;

// Notifications on handle 0x0023 carry the session markers and the volume and select keys,
// those on 0x003A the microphone key.
constexpr Marker sessionStartMarker = {0x1B, 0x23, 0x00, 0x00, 0x10};
constexpr Marker sessionEndMarker = {0x1B, 0x23, 0x00, 0x10, 0x00};
constexpr Marker microphonePressMarker = {0x1B, 0x3A, 0x00, 0x20, 0x00};
constexpr Marker microphoneReleaseMarker = {0x1B, 0x3A, 0x00, 0x00, 0x00};
// Does not tell which key was let go; ingestPayload names it from last1B23Command_.
constexpr Marker handle23ReleaseMarker = {0x1B, 0x23, 0x00, 0x00, 0x00};
constexpr Marker volumeUpMarker = {0x1B, 0x23, 0x00, 0x00, 0x02};
constexpr Marker volumeDownMarker = {0x1B, 0x23, 0x00, 0x00, 0x04};
constexpr Marker selectMarker = {0x1B, 0x23, 0x00, 0x03, 0x00};

constexpr std::uint8_t opusTableOfContents = 0xB8;  // CELT-only wideband, 20 ms, mono, one frame

std::optional<std::size_t> firstIndex(Bytes payload, Bytes pattern) {
    // std::search finds an empty pattern at the start of any range, so without this test contains
    // would be true for one.
    if (pattern.empty() || payload.size() < pattern.size()) return std::nullopt;
    const auto found = std::search(payload.begin(), payload.end(), pattern.begin(), pattern.end());
    if (found == payload.end()) return std::nullopt;
    return static_cast<std::size_t>(found - payload.begin());
}

bool contains(Bytes payload, Bytes pattern) { return firstIndex(payload, pattern).has_value(); }

bool endsWith(Bytes payload, Bytes pattern) {
    // The sizes are compared first: for a payload shorter than the pattern, end() - pattern.size()
    // would point before its start.
    return payload.size() >= pattern.size() && std::equal(pattern.begin(), pattern.end(), payload.end() - pattern.size());
}

// True for an empty span, which lets FB and two mask bytes with nothing behind them pass in
// buttonMask.
bool allZero(Bytes bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; });
}

// 08 and 00 give 0x0800.
std::uint16_t word(std::uint8_t high, std::uint8_t low) { return static_cast<std::uint16_t>(high << 8 | low); }

// The ACL header may stand at the start or behind one leading byte; both positions are tried.
constexpr std::size_t headerOffsets[] = {0, 1};

// Where the length byte of a voice frame stands in the first fragment of an ACL packet
// (packet-boundary flag 0b10).
std::optional<std::size_t> voiceFrameByteStart(Bytes b) {
    const std::size_t n = b.size();
    for (const std::size_t o : headerOffsets) {
        // Ends the search, as the next offset would need one byte more still.
        if (n < 2 + o) return std::nullopt;
        // Bits 4 and 5 of the second header byte hold the packet-boundary flag; 0x20 is 0b10.
        if ((b[1 + o] & 0x30) != 0x20) continue;
        // The length byte stands right before the table of contents byte: with o = 0, byte 18 is
        // tested and 17 is returned.
        if (n >= 19 + o && b[18 + o] == opusTableOfContents) return 17 + o;
        // A 0x??36 notification: the frame begins four bytes into its value.
        if (n >= 17 + o && b[8 + o] == 0x1B && b[9 + o] == 0x36 && b[16 + o] == opusTableOfContents) return 15 + o;
    }
    return std::nullopt;
}

// Where the data of a continuing ACL fragment (packet-boundary flag 0b01) begins.
std::optional<std::size_t> voiceContinuationDataStart(Bytes b) {
    const std::size_t n = b.size();
    for (const std::size_t o : headerOffsets) {
        if (n < 2 + o) return std::nullopt;
        // Skips the four header bytes and asks for at least one data byte: with o = 1 the data
        // starts at 5, so n must be 6 or more.
        if ((b[1 + o] & 0x30) == 0x10 && n >= 5 + o) return 4 + o;
    }
    return std::nullopt;
}

// A big-endian mask alone, behind FB or 01 FB with only zeros after it, or inside a
// notification on handle 0x0015.
std::optional<std::uint16_t> buttonMask(Bytes b) {
    const std::size_t n = b.size();
    if (n == 2) return word(b[0], b[1]);
    if (n >= 3 && b[0] == 0xFB && allZero(b.subspan(3))) return word(b[1], b[2]);
    if (n >= 4 && b[0] == 0x01 && b[1] == 0xFB && allZero(b.subspan(4))) return word(b[2], b[3]);
    constexpr std::uint8_t maskNotification[] = {0x1B, 0x15, 0x00, 0xFB};
    // Both mask bytes must lie inside the payload: for 1B 15 00 FB 08 00, i is 0 and n is 6, so 5
    // < 6 holds and the mask is 0x0800.
    if (const auto i = firstIndex(b, maskNotification); i && *i + 5 < n) return word(b[*i + 4], b[*i + 5]);
    constexpr std::uint8_t prefixedMaskNotification[] = {0x1B, 0x15, 0x00, 0x01, 0xFB};
    if (const auto i = firstIndex(b, prefixedMaskNotification); i && *i + 6 < n) return word(b[*i + 5], b[*i + 6]);
    return std::nullopt;
}

}  // namespace

// Returns the events of this one payload in order; a payload that matches nothing gives an empty
// list.
std::vector<PellucorEvent> SiriRemoteReportParser::ingestPayload(std::span<const std::uint8_t> payload) {
    Events events;
    const auto press = [&](RemoteCommand command) {
        events.push_back(PellucorEvent::button(command, RemoteButtonPhase::pressed));
    };
    const auto release = [&](RemoteCommand command) {
        events.push_back(PellucorEvent::button(command, RemoteButtonPhase::released));
    };

    // A repeated start discards the partly assembled frame; an end is reported in any state.
    if (contains(payload, sessionStartMarker)) {
        startVoiceSession();
        events.push_back(PellucorEvent::voiceSessionStarted());
    } else if (contains(payload, sessionEndMarker)) {
        isCollectingVoice_ = false;
        // The last frame has no successor to push it out, so it is sent here, ahead of the session
        // end.
        flushPendingVoiceFrame(events);
        events.push_back(PellucorEvent::voiceSessionEnded());
    } else if (contains(payload, microphonePressMarker)) {
        // Only the change from not collecting to collecting is reported, so a press repeated
        // during a session adds no events.
        if (!isCollectingVoice_) {
            startVoiceSession();
            events.push_back(PellucorEvent::voiceSessionStarted());
            press(RemoteCommand::microphoneHold);
        }
    } else if (contains(payload, microphoneReleaseMarker)) {
        if (isCollectingVoice_) {
            isCollectingVoice_ = false;
            flushPendingVoiceFrame(events);
            events.push_back(PellucorEvent::voiceSessionEnded());
            release(RemoteCommand::microphoneHold);
        }
    } else if (contains(payload, handle23ReleaseMarker) && last1B23Command_) {
        // The exchange empties the memory, so a second release marker reports no second release.
        release(*std::exchange(last1B23Command_, std::nullopt));
    } else if (endsWith(payload, volumeUpMarker)) {
        last1B23Command_ = RemoteCommand::volumeUp;
        press(RemoteCommand::volumeUp);
    } else if (endsWith(payload, volumeDownMarker)) {
        last1B23Command_ = RemoteCommand::volumeDown;
        press(RemoteCommand::volumeDown);
    } else if (contains(payload, selectMarker)) {
        last1B23Command_ = RemoteCommand::select;
        press(RemoteCommand::select);
    } else if (voiceFrameByteStart(payload)) {
        // A frame that arrives without a session start opens the session itself. Nothing has to be
        // cleared, as the branches that stop collecting also flush.
        if (!isCollectingVoice_) {
            isCollectingVoice_ = true;
            events.push_back(PellucorEvent::voiceSessionStarted());
        }
        ingestVoicePayload(payload, events);
    } else if (isCollectingVoice_ && voiceContinuationDataStart(payload)) {
        // Reached only while collecting, since the continuation test looks at no more than two
        // flag bits and a length. A bare two-byte mask is too short for it and still gets through
        // to buttonMask.
        ingestVoicePayload(payload, events);
    } else if (const auto mask = buttonMask(payload)) {
        applyButtonMask(*mask, events);
    }
    return events;
}

// Drops pending bytes without reporting them, unlike flushPendingVoiceFrame; the caller adds the
// session event where one is wanted.
void SiriRemoteReportParser::startVoiceSession() {
    isCollectingVoice_ = true;
    pendingVoiceFrameBytes_.clear();
}

// Reports only the bits that differ from the previous mask: 0x0800 after 0x0000 gives the press of
// that bit's key, the same mask again gives nothing. Bits without an entry in buttonMappings are
// ignored, and events follow the order of that table.
void SiriRemoteReportParser::applyButtonMask(std::uint16_t mask, Events& events) {
    for (const auto& [bit, command] : buttonMappings) {
        const bool down = (mask & bit) != 0;
        const bool wasDown = (lastButtonMask_ & bit) != 0;
        if (down && !wasDown) {
            // On this path the microphone key is reported as a button alone, without session
            // events.
            if (command == RemoteCommand::microphoneHold) startVoiceSession();
            events.push_back(PellucorEvent::button(command, RemoteButtonPhase::pressed));
        } else if (!down && wasDown) {
            if (command == RemoteCommand::microphoneHold) {
                flushPendingVoiceFrame(events);
                isCollectingVoice_ = false;
            }
            events.push_back(PellucorEvent::button(command, RemoteButtonPhase::released));
        }
    }
    // Stored after the loop, because every entry is compared with the old mask.
    lastButtonMask_ = mask;
}

// A continuation without a pending frame is ignored, for instance when collecting began in the
// middle of a frame.
void SiriRemoteReportParser::ingestVoicePayload(std::span<const std::uint8_t> payload, Events& events) {
    if (const auto start = voiceFrameByteStart(payload)) {
        // A new first fragment is the sign that the previous frame is finished.
        flushPendingVoiceFrame(events);
        pendingVoiceFrameBytes_.assign(payload.begin() + static_cast<std::ptrdiff_t>(*start), payload.end());
        trimPendingVoiceFrameToDeclaredLength();
    } else if (!pendingVoiceFrameBytes_.empty()) {
        if (const auto data = voiceContinuationDataStart(payload)) appendPendingVoiceContinuation(payload.subspan(*data));
    }
}

// A frame that cannot be built (fewer bytes arrived than it declares) is dropped.
void SiriRemoteReportParser::flushPendingVoiceFrame(Events& events) {
    auto frame = RemoteVoiceFrame::fromRawBytes(pendingVoiceFrameBytes_);
    pendingVoiceFrameBytes_.clear();
    if (frame) events.push_back(PellucorEvent::voiceFrame(std::move(*frame)));
}

void SiriRemoteReportParser::trimPendingVoiceFrameToDeclaredLength() {
    if (pendingVoiceFrameBytes_.empty()) return;
    // The length byte does not count itself: a value of 40 means 41 bytes in all.
    const std::size_t frameLength = std::size_t{pendingVoiceFrameBytes_[0]} + 1;
    if (frameLength < pendingVoiceFrameBytes_.size()) pendingVoiceFrameBytes_.resize(frameLength);
}

// Takes in no more than the frame still lacks.
void SiriRemoteReportParser::appendPendingVoiceContinuation(std::span<const std::uint8_t> data) {
    // Byte 0 exists because the caller has checked that a frame is pending.
    const std::size_t declared = pendingVoiceFrameBytes_[0];
    const std::size_t held = pendingVoiceFrameBytes_.size();
    // A complete frame holds declared + 1 bytes. Returning here also keeps the unsigned
    // subtraction below from wrapping.
    if (declared < held) return;
    // With 40 declared and 23 held, 18 bytes are lacking, so 18 of 27 arriving bytes are taken.
    const std::size_t taken = std::min(declared + 1 - held, data.size());
    pendingVoiceFrameBytes_.insert(pendingVoiceFrameBytes_.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(taken));
}

}  // namespace pellucor

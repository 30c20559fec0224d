#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pellucor {

// One voice packet as the remote sent it: a length byte L followed by L bytes of one Opus
// packet. A frame always holds all the bytes it declares.
class RemoteVoiceFrame {
public:
    // The frame at the start of `rawBytes`; none when the bytes are fewer than declared. Bytes
    // behind the frame are dropped.
    static std::optional<RemoteVoiceFrame> fromRawBytes(std::span<const std::uint8_t> rawBytes);

    std::int64_t declaredByteCount() const { return declaredByteCount_; }
    // The Opus packet, handed to the voice decoder unchanged.
    const std::vector<std::uint8_t>& packetBytes() const { return packetBytes_; }
    // The length byte followed by the packet.
    const std::vector<std::uint8_t>& rawBytes() const { return rawBytes_; }

    friend bool operator==(const RemoteVoiceFrame&, const RemoteVoiceFrame&) = default;

private:
    RemoteVoiceFrame(std::int64_t declaredByteCount, std::vector<std::uint8_t> packetBytes, std::vector<std::uint8_t> rawBytes);

    std::int64_t declaredByteCount_;
    std::vector<std::uint8_t> packetBytes_;
    std::vector<std::uint8_t> rawBytes_;
};

}  // namespace pellucor

#include <pellucor/RemoteVoiceFrame.h>

namespace pellucor {

RemoteVoiceFrame::RemoteVoiceFrame(std::int64_t declaredByteCount, std::vector<std::uint8_t> packetBytes,
                                   std::vector<std::uint8_t> rawBytes)
    : declaredByteCount_(declaredByteCount), packetBytes_(std::move(packetBytes)), rawBytes_(std::move(rawBytes)) {}

std::optional<RemoteVoiceFrame> RemoteVoiceFrame::fromRawBytes(std::span<const std::uint8_t> rawBytes) {
    if (rawBytes.empty()) return std::nullopt;
    const std::size_t declared = rawBytes[0];
    if (rawBytes.size() <= declared) return std::nullopt;
    const auto frame = rawBytes.first(declared + 1);
    return RemoteVoiceFrame(static_cast<std::int64_t>(declared), {frame.begin() + 1, frame.end()}, {frame.begin(), frame.end()});
}

}  // namespace pellucor

#include <mirelunefeature/dashboard/WavData.h>

#include <sonatra/audio/CanonicalWAVHeader.h>

#include <cstdint>
#include <limits>

namespace mirelunefeature {

std::optional<base::Bytes> createWavData(const std::vector<sonatra::PCMFrame>& frames) {
    if (frames.empty()) return std::nullopt;
    std::uint64_t payloadBytes = 0;
    for (const auto& frame : frames) payloadBytes += frame.pcm16LittleEndian.size();
    const double sampleRate = frames.front().sampleRate;
    const std::int64_t channelCount = frames.front().channelCount;
    // The RIFF size (payload + 36) is read as a signed 32-bit number by many readers.
    if (payloadBytes + 36 > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    if (sampleRate < 0 || sampleRate > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    if (channelCount < 0 || channelCount > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    if (static_cast<std::uint64_t>(sampleRate) * static_cast<std::uint64_t>(channelCount) * 2 >
        std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }

    const auto header = sonatra::canonicalWAVHeader(static_cast<std::uint32_t>(sampleRate), static_cast<std::uint16_t>(channelCount),
                                                    static_cast<std::uint32_t>(payloadBytes));
    base::Bytes wav(header.begin(), header.end());
    wav.reserve(header.size() + payloadBytes);
    for (const auto& frame : frames) wav.insert(wav.end(), frame.pcm16LittleEndian.begin(), frame.pcm16LittleEndian.end());
    return wav;
}

}  // namespace mirelunefeature

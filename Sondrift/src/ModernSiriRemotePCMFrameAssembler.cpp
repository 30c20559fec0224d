#include <sondrift/ModernSiriRemotePCMFrameAssembler.h>

#include "PCM16Audio.h"

#include <algorithm>
#include <vector>

namespace sondrift {
namespace {

bool startsWith(std::span<const std::uint8_t> payload, const std::array<std::uint8_t, 3>& prefix) {
    return payload.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), payload.begin());
}

}  // namespace

bool ModernSiriRemotePCMFrameAssembler::isMetadata(std::span<const std::uint8_t> payload) {
    return std::any_of(metadataMarkers.begin(), metadataMarkers.end(),
                       [&](const auto& marker) { return startsWith(payload, marker); });
}

bool ModernSiriRemotePCMFrameAssembler::isPrimaryChunk(std::span<const std::uint8_t> payload) {
    return payload.size() >= minimumPrimaryLength && startsWith(payload, primaryPrefix);
}

bool ModernSiriRemotePCMFrameAssembler::isSecondaryChunk(std::span<const std::uint8_t> payload) {
    return payload.size() % 2 == 0 && startsWith(payload, secondaryPrefix);
}

std::optional<DecodedVoiceAudio> ModernSiriRemotePCMFrameAssembler::assembleAudio(std::span<const std::uint8_t> primaryChunk,
                                                                                  std::span<const std::uint8_t> secondaryChunk) {
    if (!isPrimaryChunk(primaryChunk) || !isSecondaryChunk(secondaryChunk)) return std::nullopt;
    const auto primaryAudio = primaryChunk.subspan(primaryHeaderLength);
    if ((primaryAudio.size() + secondaryChunk.size()) % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> joined(primaryAudio.begin(), primaryAudio.end());
    joined.insert(joined.end(), secondaryChunk.begin(), secondaryChunk.end());
    return pcm16Audio(std::move(joined), 16000);
}

std::optional<DecodedVoiceAudio> ModernSiriRemotePCMFrameAssembler::makePCM16Audio(std::span<const std::uint8_t> bytes,
                                                                                   double sampleRate) {
    if (bytes.empty() || bytes.size() % 2 != 0) return std::nullopt;
    return pcm16Audio({bytes.begin(), bytes.end()}, sampleRate);
}

}  // namespace sondrift

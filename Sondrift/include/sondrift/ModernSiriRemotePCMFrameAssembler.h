#pragma once

#include <sondrift/DecodedVoiceAudio.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace sondrift {

// Newer remotes send raw 16-bit PCM as a primary chunk followed by a secondary chunk, between
// small metadata payloads. These rules tell the payloads apart and join a pair into audio.
struct ModernSiriRemotePCMFrameAssembler {
    ModernSiriRemotePCMFrameAssembler() = delete;

    static constexpr std::array<std::uint8_t, 3> primaryPrefix = {0xFF, 0xCF, 0x8E};
    static constexpr std::array<std::uint8_t, 3> secondaryPrefix = {0xFF, 0x7C, 0xCF};
    static constexpr std::array<std::array<std::uint8_t, 3>, 2> metadataMarkers = {{{0xFF, 0x41, 0xB4}, {0xFF, 0x28, 0xED}}};
    // Bytes of a primary chunk that carry no audio.
    static constexpr std::size_t primaryHeaderLength = 15;
    static constexpr std::size_t minimumPrimaryLength = 16;

    static bool isMetadata(std::span<const std::uint8_t> payload);
    static bool isPrimaryChunk(std::span<const std::uint8_t> payload);
    static bool isSecondaryChunk(std::span<const std::uint8_t> payload);

    // The primary chunk's audio bytes followed by the whole secondary chunk (its prefix is audio
    // too), as 16 kHz PCM; none when the pair does not form whole samples.
    static std::optional<DecodedVoiceAudio> assembleAudio(std::span<const std::uint8_t> primaryChunk,
                                                          std::span<const std::uint8_t> secondaryChunk);
    // The bytes as signed 16-bit little-endian mono samples; none for no bytes or an odd count.
    static std::optional<DecodedVoiceAudio> makePCM16Audio(std::span<const std::uint8_t> bytes, double sampleRate);
};

}  // namespace sondrift

#include <sondrift/OpusVoiceFrameDecoder.h>

#include <sondrift/OpusVoiceFrameDecoderError.h>

#include "PCM16Audio.h"

#include <opus.h>

#include <array>
#include <vector>

namespace sondrift {
namespace {

constexpr opus_int32 sampleRate = 16000;
// The most one packet may hold: 120 ms frames, three of them, at 16 kHz.
constexpr int maximumPacketSamples = 5760;

}  // namespace

OpusVoiceFrameDecoder::OpusVoiceFrameDecoder() {
    int error = OPUS_OK;
    decoder_ = opus_decoder_create(sampleRate, siriRemoteChannelCount, &error);
    if (!decoder_) throw OpusVoiceFrameDecoderError(OpusVoiceFrameDecoderError::Kind::decoderCreationFailed, error);
}

OpusVoiceFrameDecoder::~OpusVoiceFrameDecoder() { opus_decoder_destroy(decoder_); }

DecodedVoiceAudio OpusVoiceFrameDecoder::decode(std::span<const std::uint8_t> packetBytes) {
    if (packetBytes.empty()) throw OpusVoiceFrameDecoderError(OpusVoiceFrameDecoderError::Kind::emptyPacket);
    std::array<opus_int16, maximumPacketSamples> samples{};
    int decoded = 0;
    {
        std::lock_guard guard(lock_);
        decoded = opus_decode(decoder_, packetBytes.data(), static_cast<opus_int32>(packetBytes.size()), samples.data(),
                              maximumPacketSamples, 0);
    }
    if (decoded < 0) throw OpusVoiceFrameDecoderError(OpusVoiceFrameDecoderError::Kind::decodeFailed, decoded);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(decoded) * 2);
    for (int i = 0; i < decoded; ++i) {
        const auto sample = static_cast<std::uint16_t>(samples[static_cast<std::size_t>(i)]);
        bytes[2 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sample & 0xFF);
        bytes[2 * static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(sample >> 8);
    }
    return pcm16Audio(std::move(bytes), siriRemoteSampleRate);
}

void OpusVoiceFrameDecoder::reset() {
    std::lock_guard guard(lock_);
    const int result = opus_decoder_init(decoder_, sampleRate, siriRemoteChannelCount);
    if (result != OPUS_OK) throw OpusVoiceFrameDecoderError(OpusVoiceFrameDecoderError::Kind::decoderCreationFailed, result);
}

}  // namespace sondrift

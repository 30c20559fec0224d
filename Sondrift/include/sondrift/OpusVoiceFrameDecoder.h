#pragma once

#include <sondrift/DecodedVoiceAudio.h>

#include <cstdint>
#include <mutex>
#include <span>

struct OpusDecoder;

namespace sondrift {

// Decodes the remote's Opus voice packets to 16 kHz mono PCM with one libopus decoder state,
// which carries prediction history from packet to packet. decode() and reset() may be called
// from any thread: a lock keeps them apart, as a libopus state must not be used by two threads.
class OpusVoiceFrameDecoder {
public:
    static constexpr double siriRemoteSampleRate = 16000.0;
    static constexpr int siriRemoteChannelCount = 1;

    // Throws OpusVoiceFrameDecoderError (decoderCreationFailed).
    OpusVoiceFrameDecoder();
    ~OpusVoiceFrameDecoder();
    OpusVoiceFrameDecoder(const OpusVoiceFrameDecoder&) = delete;
    OpusVoiceFrameDecoder& operator=(const OpusVoiceFrameDecoder&) = delete;

    // One whole Opus packet. Throws OpusVoiceFrameDecoderError: emptyPacket without touching the
    // state, decodeFailed with libopus's code (the next packet decodes normally).
    DecodedVoiceAudio decode(std::span<const std::uint8_t> packetBytes);
    // Forgets the history, so the next packet decodes as in a fresh decoder.
    // Throws OpusVoiceFrameDecoderError (decoderCreationFailed).
    void reset();

private:
    std::mutex lock_;
    OpusDecoder* decoder_ = nullptr;
};

}  // namespace sondrift
